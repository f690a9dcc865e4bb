// The --record file: a write that fails (a full disk, here /dev/full) ends the recording, never the game.

#include "engine/input/InputRecorder.h"

#include "engine/content/ContentError.h"
#include "engine/input/InputNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leapling {
namespace {

using ::testing::HasSubstr;

TEST(InputRecorderTest, AFullDiskEndsTheRecordingWithOneLineAndTheGameGoesOn) {
    std::vector<std::string> log;
    InputRecorder recorder("/dev/full", 7, [&log](const std::string& line) { log.push_back(line); });
    for (int frame = 0; frame < 200; ++frame) {
        recorder.OnInputEvent(InputEvent::Key(*InputNames::KeyFromName("Space"), frame % 2 == 0));
        recorder.OnFrameStart(1.0 / 60.0);
    }
    EXPECT_FALSE(recorder.Recording());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], HasSubstr("Could not write the input recording /dev/full (No space left on device)"));
    EXPECT_THAT(log[0], HasSubstr("the game goes on without recording"));
}

TEST(InputRecorderTest, AFileThatCannotBeOpenedIsAnErrorNamingIt) {
    try {
        InputRecorder recorder("/proc/self/no-such-folder/run.txt", 7);
        ADD_FAILURE() << "opened";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), HasSubstr("/proc/self/no-such-folder/run.txt"));
    }
}

}  // namespace
}  // namespace leapling
