// `leapling --check` on small levels that load and run but would not play right: each problem listed with its
// object, exit code 1; a sound level exit 0; a bad command line 2.

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace leapling {
namespace {

// LEAPLING_TEST_FIXTURES has to be defined for the compile as the fixtures' folder; the scenes in
// the table below are paths relative to its check/ subfolder.
const std::filesystem::path kFixtures = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "check";

struct Checked {
    int exitCode = -1;
    std::string output;
};

// Goes through the shell, which splits the unquoted arguments into words: an empty string passes
// nothing after --check, "Level1 Level2" passes two levels. A path given here therefore must not
// contain spaces. Both output streams land in one out.txt that the next call on the same folder
// overwrites, so the text is read back before returning.
Checked Check(const std::string& arguments, const test::TempFolder& work) {
    const std::filesystem::path out = work / "out.txt";
    const std::string command =
        std::string(LEAPLING_EXECUTABLE) + " --check " + arguments + " >" + out.string() + " 2>&1";
    // std::system waits for the command and returns a wait status, not an exit code, hence the
    // macros. An abnormal end becomes -1, which matches none of the expected codes.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadFile(out)};
}

TEST(LevelCheckTest, ListsEachProblemOfALevelWithItsObjectAndFailsOnAny) {
    const struct {
        const char* scene;  // under the fixtures' check/ folder
        int exitCode;
        const char* output;
    } cases[] = {
        {"sound/Level26.tmj", 0, "Level26: no problems found\n"},
        {"nogoal/Level26.tmj", 1, "Level26: no goal: place an elements/Goal and keep its relic's name \"SNES\"\n"},
        {"fakegoal/Level26.tmj", 1,
         "Level26: SNES: the goal has no animator with a \"Fly\" trigger two levels above it, so reaching it shows "
         "nothing; place an elements/Goal instead of an object of that name\n"},
        {"coins/Level26.tmj", 1, "Level26: 5 coins, where the level's catalogue row says 3\n"},
        {"nowall/BossStage.tmj", 1, "BossStage: Boss: Boss1.wall names no wall, so the arena never closes\n"},
    };
    const test::TempFolder work("level-check");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const Checked checked = Check((kFixtures / c.scene).string(), work);
        EXPECT_EQ(checked.exitCode, c.exitCode);
        // The whole text is compared, stderr included, so a second problem or a stray warning
        // fails the case as surely as a missing line.
        EXPECT_EQ(checked.output, c.output);
    }
}

TEST(LevelCheckTest, ABadCommandLineIsExitCodeTwoAndAMapThatDoesNotLoadIsOne) {
    const test::TempFolder work("level-check-usage");
    for (const std::string& arguments : {std::string(), std::string("Level1 Level2"), std::string("--headless")}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Check(arguments, work).exitCode, 2);
    }
    // Nothing creates this file in the work folder, so the load has to fail. The message only
    // needs to contain the file name, which leaves its wording free to change.
    const Checked missing = Check((work / "Nowhere.tmj").string(), work);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("Nowhere.tmj"), std::string::npos) << missing.output;
}

}  // namespace
}  // namespace leapling
