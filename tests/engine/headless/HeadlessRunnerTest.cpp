/*
 * Runs the game without a window and checks what it leaves behind: the exit code, the messages on
 * stderr and the JSON report. Most tests start the real executable through Run, which stores
 * stderr in errors, and then read the report file with Report. One test calls RunHeadless inside
 * this process instead, so that it can add its own component types and hub. Scenes come from the
 * fixtures folder, while reports, scripts and most stores go to a temporary folder that belongs to
 * the test.
 */
#include "engine/headless/HeadlessRunner.h"

#include "shell/GameTypes.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace leapling {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

const std::filesystem::path kScenes = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "scenes";

// GoogleTest builds a new fixture for each test, so tests share neither the folder nor the errors.
// Within one test, each Run overwrites both stderr.txt and errors.
class HeadlessRunnerTest : public ::testing::Test {
protected:
    // Runs the real executable; returns its exit code and keeps its stderr in `errors`.
    int Run(const std::string& arguments) {
        // The shell splits this string at spaces, which lets one argument string carry several
        // options. Standard output is dropped, so messages are checked on stderr alone.
        const std::string command = std::string(LEAPLING_EXECUTABLE) + " --headless " + arguments + " 2>" +
            (work / "stderr.txt").string() + " >/dev/null";
        // std::system returns a wait status, not the exit code itself, so it has to be unpacked. A
        // command that ended without an exit code gives -1, a value no test here expects.
        const int status = std::system(command.c_str());
        errors = test::ReadFile(work / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Parsing throws on text that is not valid JSON, so a test first asserts that the run
    // succeeded.
    Json Report() const { return Json::parse(test::ReadFile(work / "report.json")); }
    // Starts with a space so that it can be appended straight to other arguments.
    std::string ReportArg() const { return " --report " + (work / "report.json").string(); }

    test::TempFolder work{"runner"};
    std::string errors;
};

TEST_F(HeadlessRunnerTest, ReportsTheSceneTrackedObjectsStoreAndEvents) {
    ASSERT_EQ(Run("--scene " + (kScenes / "Plain.tmj").string() +
                  " --seconds 0.5 --fps 30 --track Ground --track Marker"
                  " --track Nobody" +
                  ReportArg()),
              0)
        << errors;
    const Json report = Report();
    EXPECT_EQ(report["scene"], "Plain");
    // 0.5 seconds at 30 frames per second make 15 frames.
    EXPECT_EQ(report["frame"], 15);
    EXPECT_EQ(report["timeScale"], 1.0);
    // The shipped project brings the interface with the hub into every scene.
    EXPECT_EQ(report["hub"]["currentSceneName"], "Plain");
    EXPECT_TRUE(report["prefs"].is_object());
    const Json& ground = report["objects"]["Ground"];
    EXPECT_EQ(ground["active"], true);
    EXPECT_EQ(ground["components"]["TileLayer"]["collides"], true);
    EXPECT_EQ(ground["components"]["TileLayer"]["width"], 4);
    EXPECT_EQ(report["objects"]["Marker"]["position"], Json::parse("[1.5, 1.5, 0.0]"));
    // A tracked name without an object is still listed, with null as its value. The report is
    // const here, and operator[] on a const object requires the key to exist.
    EXPECT_TRUE(report["objects"]["Nobody"].is_null());
    EXPECT_EQ(report["events"][0], Json::parse(R"({"frame": 0, "type": "scene", "name": "Plain"})"));
}

TEST_F(HeadlessRunnerTest, ADamagedStoreIsSetAsideAndTheRunGoesOn) {
    const std::filesystem::path prefs = work / "prefs.json";
    // The text stops after a comma, so it is not valid JSON. The temporary stream closes at the
    // end of the statement, which puts the text on disk before the game starts.
    std::ofstream(prefs) << "{\"RecordLevel1\": 12.5,";
    ASSERT_EQ(Run("--scene " + (kScenes / "Plain.tmj").string() + " --prefs " + prefs.string() + ReportArg()), 0)
        << errors;

    // The rest of the new file name is not fixed, so the copy is found by its prefix.
    std::vector<std::filesystem::path> asides;
    for (const auto& entry : std::filesystem::directory_iterator(work.Path())) {
        if (entry.path().filename().string().starts_with("prefs.json.damaged-")) asides.push_back(entry.path());
    }
    // An assertion rather than an expectation, because the lines below read the first entry.
    ASSERT_EQ(asides.size(), 1u);
    // The damaged text must survive byte for byte, so the player's data can still be looked at by
    // hand.
    EXPECT_EQ(test::ReadFile(asides[0]), "{\"RecordLevel1\": 12.5,");
    EXPECT_THAT(errors, HasSubstr(asides[0].filename().string()));
    const Json report = Report();
    EXPECT_FALSE(report["prefs"].contains("RecordLevel1"));
    // The damage is reported on stderr and also as a log event, which must appear exactly once.
    int damagedLines = 0;
    for (const Json& event : report["events"]) {
        if (event["type"] == "log" && event["name"].get<std::string>().find("damaged") != std::string::npos) {
            ++damagedLines;
        }
    }
    EXPECT_EQ(damagedLines, 1);
}

// The data folder cannot take the store (a read-only file system, as /proc is even for root): the game plays on,
// says so once, and keeps what this run wrote in memory.
TEST_F(HeadlessRunnerTest, AStoreThatCannotBeWrittenIsSaidOnceAndKeptInMemory) {
    const std::filesystem::path save = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "save";
    const std::string prefs = "/proc/self/leapling-saves/prefs.json";
    ASSERT_EQ(Run("--scene " + (save / "Level1.tmj").string() + " --input " + (save / "Writes.txt").string() +
                  " --frames 60 --prefs " + prefs + ReportArg()),
              0)
        << errors;
    const Json report = Report();
    // The count comes from the report, not from disk, so it shows that the values written during
    // the run stayed readable in memory.
    EXPECT_GE(report["prefs"]["Level1 Death Count"].get<int>(), 5);
    EXPECT_EQ(report["prefs"]["LastPlayedLevel"], "Level1");
    // Log lines are matched by the store's path. Repeated messages about the same store would
    // raise this count above one.
    int storeLines = 0;
    for (const Json& event : report["events"]) {
        if (event["type"] == "log" && event["name"].get<std::string>().find(prefs) != std::string::npos) {
            ++storeLines;
        }
    }
    EXPECT_EQ(storeLines, 1) << errors;
}

// Two games on one data folder: the first holds it for as long as it runs, the second says so and exits; once the first
// is gone (killed, here) the folder is free again.
TEST_F(HeadlessRunnerTest, ASecondGameOnTheSameDataFolderSaysSoAndExits) {
    const std::filesystem::path prefs = work / "prefs.json";
    std::ofstream(prefs) << R"({"Level1 Passed": 1})";
    const std::string scene = (kScenes / "Plain.tmj").string();
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    // The child turns into the game and keeps its process id. If execl fails it returns, and _exit
    // ends the child at once, so it neither runs the rest of this test nor flushes output buffers
    // copied from the parent. The frame count is the largest the command line accepts, which keeps
    // the game running until it is killed.
    if (first == 0) {
        ::execl(LEAPLING_EXECUTABLE, LEAPLING_EXECUTABLE, "--headless", "--scene", scene.c_str(), "--prefs",
                prefs.c_str(), "--frames", "100000000", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The first game holds the lock once it has opened its saved state.
    const std::filesystem::path lock = work / "leapling.lock";
    bool held = false;
    // Waits up to 600 times 50 ms, about 30 seconds, for the first game to start.
    for (int tries = 0; tries < 600 && !held; ++tries) {
        // Opened without O_CREAT, so until the game has made the file this fails and the loop
        // tries again.
        const int fd = ::open(lock.c_str(), O_RDONLY);
        if (fd >= 0) {
            // A refused non-blocking lock means that the game holds it. If the lock is granted
            // instead, closing the descriptor gives it back, so that the game can still take it.
            held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
        }
        if (!held) ::usleep(50'000);
    }
    // The second game has to run while the first is alive. The result is kept and checked after
    // the kill, because a failing assertion leaves the test at once and would leave the first game
    // running.
    const int second = held ? Run("--scene " + scene + " --prefs " + prefs.string() + " --frames 1") : -1;
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    ASSERT_TRUE(held) << "the first game never locked its data folder";
    EXPECT_EQ(second, 1);
    // The message must name the process that holds the folder, which is the id fork returned,
    // since execl does not change it.
    EXPECT_THAT(errors,
                HasSubstr("another Leapling (process " + std::to_string(first) +
                          ") is already using the saved state in " + work.Path().string()));

    // waitpid returned after the first game had ended, and the kernel drops a process's flock
    // locks when its files are closed, so no further waiting is needed.
    EXPECT_EQ(Run("--scene " + scene + " --prefs " + prefs.string() + " --frames 1"), 0) << errors;
}

TEST_F(HeadlessRunnerTest, BadCommandLinesAndContentFailWithAReason) {
    struct Case {
        std::string arguments;
        // 2 stands for a command line that is refused, 1 for content that cannot be loaded.
        int exitCode;
        std::string message;
    };
    const std::string plain = " --scene " + (kScenes / "Plain.tmj").string();
    // The two huge frame counts fail differently: 9223372036854775807 still fits a signed 64-bit
    // integer and is refused by the range, while 99999999999999999999 does not fit and is refused
    // as a number. Likewise nan is read as a number and then fails the range check.
    const Case cases[] = {
        {"--frames 3", 2, "--scene is required"},
        {plain + " --frames many", 2, "--frames needs a number"},
        {plain + " --frames 3 --seconds 1", 2, "not both"},
        // Numbers that would run no frame, or run for ever, are mistakes too.
        {plain + " --seconds 1e308", 2, "--seconds needs a time from 0 to 100000 seconds, got 1e308"},
        {plain + " --seconds -1", 2, "--seconds needs a time"},
        {plain + " --seconds nan", 2, "--seconds needs a time"},
        {plain + " --frames -5", 2, "--frames needs a count from 0 to 100000000, got -5"},
        {plain + " --frames 9223372036854775807", 2, "--frames needs a count"},
        {plain + " --frames 99999999999999999999", 2, "--frames needs a number"},
        {plain + " --fps nan", 2, "--fps needs a frame rate from 1 to 1000, got nan"},
        {plain + " --fps -60", 2, "--fps needs a frame rate"},
        {plain + " --fps 1e9", 2, "--fps needs a frame rate"},
        {plain + " --device phone", 2, "desktop, handheld or console"},
        {plain + " --bogus", 2, "unknown option --bogus"},
        {"--scene NoSuchScene", 1, "NoSuchScene.tmj: file not found"},
        {"--scene " + (kScenes / "SceneA.tmj").string(), 1, "unknown component type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(Run(c.arguments), c.exitCode);
        EXPECT_THAT(errors, HasSubstr(c.message));
    }
}

TEST_F(HeadlessRunnerTest, TheReportShowsOverriddenFieldsReferencesAndTheHub) {
    // Runs in this process, because the test types and the hub below are passed as function
    // objects, which a command line cannot carry. The report goes to the same path that Report
    // reads.
    HeadlessOptions options;
    options.scene = (kScenes / "Probes.tmj").string();
    options.frames = 2;
    options.tracked = {"First", "Second"};
    options.reportFile = (work / "report.json").string();
    GameHooks game;
    game.registerTypes = [](TypeRegistry& types) {
        RegisterGameTypes(types);  // the shipped project's interface comes with every scene
        test::RegisterTestTypes(types);
    };
    // The cast gives the lambda the base class pointer as its return type. The hub is looked up
    // when the hook is called, not when it is set, as no scene is loaded yet.
    game.hub = [] { return static_cast<const Component*>(test::Keeper::instance.Get()); };
    ASSERT_EQ(RunHeadless(options, game, LEAPLING_SOURCE_ASSETS), 0);

    const Json report = Report();
    // Compared as a whole, so a further field in the hub's report would fail here, unlike the
    // probe below, whose fields are checked one by one.
    EXPECT_EQ(report["hub"], Json::parse(R"({"visits": 3})"));
    const Json& first = report["objects"]["First"];
    EXPECT_EQ(first["tag"], "Coin");
    const Json& probe = first["components"]["Probe"];
    EXPECT_EQ(probe["count"], 7);
    EXPECT_EQ(probe["label"], "overridden");
    EXPECT_EQ(probe["flag"], true);        // from the prefab
    EXPECT_EQ(probe["speed"], 1.5);        // the class default
    EXPECT_EQ(probe["recorder"], "Eye");   // a reference inside the prefab
    EXPECT_EQ(probe["target"], "Second");  // a Tiled object reference
    // References in a list are written as object names too, in list order.
    EXPECT_EQ(probe["items"], Json::parse(R"(["Second", "Hub"])"));
    EXPECT_EQ(probe["bumps"], 0);
    EXPECT_EQ(probe["enabled"], true);
    const Json& second = report["objects"]["Second"]["components"]["Probe"];
    EXPECT_EQ(second["speed"], 0.25);
    EXPECT_EQ(second["tint"], Json::parse("[1.0, 0.0, 0.0, 0.5019608]"));
    EXPECT_EQ(report["objects"]["Second"]["position"], Json::parse("[3.0, 3.0, 0.0]"));
}

TEST_F(HeadlessRunnerTest, TheSameScriptTwiceGivesByteIdenticalReports) {
    const std::filesystem::path script = work / "script.txt";
    // Mixes a fixed rate, a seed, several devices and one frame with its own time step, so that a
    // difference in how either run handles them can show up in the report.
    std::ofstream(script) << "fps 30\nseed 11\n@0 down key Right\n@3 tap key Space\n@4 axis pad leftx -0.5\n"
                             "@5 touch 1 down 0.1 0.8\n@6 touch 1 up\n@7 click 0.5 0.5\n@8 dt 0.0123\n"
                             "@9 up key Right\n";
    const std::string arguments =
        "--scene " + (kScenes / "Plain.tmj").string() + " --input " + script.string() + " --gamepad --track Marker";
    ASSERT_EQ(Run(arguments + " --report " + (work / "first.json").string()), 0) << errors;
    ASSERT_EQ(Run(arguments + " --report " + (work / "second.json").string()), 0) << errors;
    // Compared as text rather than as parsed JSON, so key order and number formatting must match
    // as well.
    const std::string first = test::ReadFile(work / "first.json");
    EXPECT_EQ(first, test::ReadFile(work / "second.json"));
    // The last event is at frame 9 and frames count from 0, which makes 10.
    EXPECT_EQ(Json::parse(first)["frame"], 10) << "a script runs to its last event unless told otherwise";
}

TEST_F(HeadlessRunnerTest, BadInputScriptsFailNamingTheLine) {
    struct Case {
        std::string script;
        // Further options for the command line; when set, the command line itself is the mistake.
        std::string extra;
        std::string message;
    };
    const Case cases[] = {
        {"@0 down key Space\n@5 jump key Space\n", "", "script.txt:2: unknown verb \"jump\""},
        {"# keys\n@0 down key Spacebar\n", "", "script.txt:2: unknown key \"Spacebar\""},
        {"@0 down stick 1\n", "", "script.txt:1: unknown device \"stick\""},
        {"@0 touch 1 down 0.5 lots\n", "", "script.txt:1: bad number \"lots\""},
        {"@9 down key A\n@3 up key A\n", "", "script.txt:2: frame 3 comes after frame 9"},
        {"@0 down pad 0\n@1 disconnect pad\n@2 up pad 0\n", "", "script.txt:3: gamepad pad is unplugged here"},
        {"@0 down pad 0\n", " --gamepad --frames many", "--frames needs a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Opening the stream empties the file, so nothing of the previous case's script remains.
        std::ofstream(work / "script.txt") << c.script;
        // A bad script counts as content and gives 1. The case with further options has a bad
        // frame count, which gives 2 like other command line mistakes.
        EXPECT_EQ(
            Run("--scene " + (kScenes / "Plain.tmj").string() + " --input " + (work / "script.txt").string() + c.extra),
            c.extra.empty() ? 1 : 2);
        EXPECT_THAT(errors, HasSubstr(c.message));
    }
    // A script file that does not exist fails with the same exit code as a bad one.
    EXPECT_EQ(Run("--scene " + (kScenes / "Plain.tmj").string() + " --input " + (work / "none.txt").string()), 1);
    EXPECT_THAT(errors, HasSubstr("none.txt: file not found"));
}

}  // namespace
}  // namespace leapling
