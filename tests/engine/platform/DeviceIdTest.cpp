/*
 * Takes one data folder through the life of a device id: made on first use, read back unchanged,
 * then replaced once its file is damaged, with log lines gathered on the way.
 */
#include "engine/platform/DeviceId.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace leapling {
namespace {

namespace fs = std::filesystem;

TEST(DeviceIdTest, IsMadeOnceAndKeptInTheDataFolder) {
    const test::TempFolder temporary("device");
    // Made by the first use.
    const fs::path folder = temporary / "data";
    std::vector<std::string> logs;
    const auto log = [&](const std::string& line) { logs.push_back(line); };

    const std::string first = DeviceId::LoadOrCreate(folder, log);
    EXPECT_TRUE(DeviceId::IsValid(first)) << first;
    EXPECT_EQ(DeviceId::LoadOrCreate(folder, log), first);
    EXPECT_NE(DeviceId::MakeRandom(), first);
    EXPECT_TRUE(logs.empty());

    // A damaged id is set aside, named in the log, and replaced.
    std::ofstream(folder / DeviceId::kFileName) << "12345\n";
    // Overwriting the file does not touch `first`, so the old id is still at hand to show the new
    // one differs.
    const std::string fresh = DeviceId::LoadOrCreate(folder, log);
    EXPECT_TRUE(DeviceId::IsValid(fresh));
    EXPECT_NE(fresh, first);
    // Stops the test here on an empty log, since reading logs[0] would then be undefined.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("damaged"), std::string::npos) << logs[0];
    EXPECT_TRUE(fs::exists(folder / (std::string(DeviceId::kFileName) + ".damaged")));
    EXPECT_EQ(DeviceId::LoadOrCreate(folder, log), fresh);
}

}  // namespace
}  // namespace leapling
