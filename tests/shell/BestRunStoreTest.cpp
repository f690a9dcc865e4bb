// Best-run files: written beside the saved state, read back, and set aside when they cannot be used.

#include "shell/BestRunStore.h"

#include "engine/save/PreferenceStore.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace leapling {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A complete run as file text: seed 11, two path samples at 0 s and 1 s, and input for frames 0
// and 1, which is why it reads back with a length of 2. The tests below rely on these numbers.
std::string ARun(const std::string& level) {
    return BestRun::Write(level, {7.25f, 20, 2}, 11, {{0.0f, {1.0f, 2.0f}}, {1.0f, {3.0f, 2.0f}}},
                          "@0 dt 0.5\n@0 down key Right\n@1 dt 0.5\n");
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    // Directory order is unspecified, so callers expect a single file or compare without order.
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
    return files;
}

TEST(BestRunStoreTest, ARunIsKeptBesideTheSavedStateAndReadBackWithItsResultPathAndInput) {
    const test::TempFolder work("bestruns");
    // The store takes its folder from this path. Nothing is set in the preferences, so no
    // prefs.json appears in the listing at the end.
    const PreferenceStore prefs(work / "prefs.json", nullptr);
    BestRunStore store(prefs, nullptr);
    EXPECT_EQ(store.Folder(), work / "replays");
    EXPECT_FALSE(store.Has("Level1"));
    store.Save("Level1", ARun("Level1"));
    EXPECT_THAT(FilesIn(work / "replays"), ::testing::ElementsAre("Level1.replay")) << "no temporary file left";

    const std::optional<BestRun> run = store.Load("Level1");
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->result.SameAs({7.25f, 20, 2}));
    EXPECT_EQ(run->input.Seed(), 11u);
    EXPECT_EQ(run->input.Length(), 2);
    // 0.5 s is halfway between the samples at x = 1 and x = 3, which gives x = 2. At 9 s the path
    // is long over and the last sample holds.
    EXPECT_EQ(run->PositionAt(0.5f), (Vector2{2.0f, 2.0f})) << "between two samples";
    EXPECT_EQ(run->PositionAt(9.0f), (Vector2{3.0f, 2.0f})) << "the path's end";

    // Names that would leave the folder have no file.
    for (const char* name : {"", "..", "../prefs", "a/b"}) {
        store.Save(name, ARun(name));
        EXPECT_FALSE(store.FileOf(name)) << name;
    }
    // A run saved under "../prefs" would have landed here, next to the replays folder.
    EXPECT_THAT(FilesIn(work.Path()), ::testing::UnorderedElementsAre("replays"));
}

TEST(BestRunStoreTest, ADamagedFileIsSetAsideLoggedOnceAndTheLevelHasNoBestRun) {
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    // The last two cases start from a valid run: one gains an unreadable sample, the other names
    // Level2 inside the file for Level1. A well-formed file is therefore still rejected when its
    // level differs from the one asked for.
    const Case cases[] = {
        {"not a script", "garbage\n", "expected"},
        {"another version", "meta replay 9\nmeta level Level1\nmeta result 1 0 0\nseed 0\n", "version \"9\""},
        {"no result", "meta replay 1\nmeta level Level1\nseed 0\n", "no \"meta result\""},
        {"a broken ghost sample", ARun("Level1") + "meta ghost 1 x\n", "ghost sample"},
        {"another level's run", ARun("Level2"), "Level2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder work("bestruns");
        std::vector<std::string> log;
        const PreferenceStore prefs(work / "prefs.json", nullptr);
        BestRunStore store(prefs, [&log](const std::string& line) { log.push_back(line); });
        // The folder is made by hand, because this store has saved nothing when the bad file is
        // planted.
        fs::create_directories(work / "replays");
        std::ofstream(work / "replays" / "Level1.replay") << c.text;

        EXPECT_FALSE(store.Load("Level1"));
        // Asked after Load has moved the file away; the single log line shows that this second
        // question reports nothing more.
        EXPECT_FALSE(store.Has("Level1"));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_THAT(log[0], HasSubstr(c.why));
        const std::vector<fs::path> files = FilesIn(work / "replays");
        ASSERT_EQ(files.size(), 1u);
        EXPECT_THAT(files[0].string(), HasSubstr("Level1.replay.damaged-"));
        EXPECT_EQ(test::ReadFile(work / "replays" / files[0]), c.text) << "kept as it was";
    }
}

TEST(BestRunStoreTest, WithTheSavedStateInMemoryRunsAreKeptInMemory) {
    // Built without a path, so there is no place beside it for files and the store's folder is
    // empty.
    const PreferenceStore prefs;
    BestRunStore store(prefs, nullptr);
    EXPECT_TRUE(store.Folder().empty());
    store.Save("Level1", ARun("Level1"));
    // Stops the test if nothing was kept, before the next line dereferences the result.
    ASSERT_TRUE(store.Load("Level1"));
    EXPECT_EQ(store.Load("Level1")->level, "Level1");
}

}  // namespace
}  // namespace leapling
