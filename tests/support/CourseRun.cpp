/*
 * Plays scenes headless and returns the runner's report, as raw text or parsed JSON.
 * RunHeadlessReport and RunCourse run inside the test's own process, while RunGame starts the
 * built executable through the shell. In both ways the report passes through a file that is
 * deleted once read. EventFrames then picks frame numbers out of a parsed report.
 */
#include "support/CourseRun.h"

#include "engine/headless/HeadlessOptions.h"
#include "engine/headless/HeadlessRunner.h"
#include "shell/GameTypes.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace leapling {

// A failed run is recorded as a test failure but does not stop the function, which still returns
// whatever the file holds, or an empty string when there is none. Reading in binary mode keeps the
// bytes as written.
std::string RunHeadlessReport(const HeadlessRun& run) {
    // One file per process, scene, length and seed, so runs of different tests never share one.
    const std::string stem = std::filesystem::path(run.scene).stem().string();
    // Scene Level1, 600 frames and seed 7 in process 42 give
    // "leapling-42-Level1-600-7-report.json". A run without a seed uses 0 in the name.
    const std::filesystem::path report = std::filesystem::temp_directory_path() /
        ("leapling-" + std::to_string(getpid()) + "-" + stem + "-" + std::to_string(run.frames) + "-" +
         std::to_string(run.seed.value_or(0)) + "-report.json");
    HeadlessOptions options;
    options.scene = run.scene;
    if (!run.script.empty()) options.inputFile = std::string(LEAPLING_TEST_FIXTURES) + "/courses/" + run.script;
    options.frames = run.frames;
    options.seed = run.seed;
    options.tracked = run.tracked;
    options.reportFile = report.string();
    EXPECT_EQ(RunHeadless(options, MakeGameHooks(), LEAPLING_SOURCE_ASSETS), 0);
    std::ifstream in(report, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::filesystem::remove(report);
    return text.str();
}

nlohmann::json RunCourse(const std::string& scene, const std::string& script, int frames,
                         const std::vector<std::string>& tracked) {
    // The braces fill HeadlessRun by position, with no seed. Parsing throws on an empty report.
    return nlohmann::json::parse(RunHeadlessReport({scene, script, frames, tracked, std::nullopt}));
}

nlohmann::json RunGame(const std::filesystem::path& scene, const std::filesystem::path& script, int frames,
                       const std::vector<std::string>& tracked, const std::filesystem::path& prefs) {
    // The report goes beside the saved state, so the folder of `prefs` must already exist and be
    // writable.
    const std::filesystem::path report = prefs.parent_path() / (scene.stem().string() + "-report.json");
    std::string command = std::string(LEAPLING_EXECUTABLE) + " --headless --scene " + scene.string() + " --input " +
        script.string() + " --frames " + std::to_string(frames) + " --prefs " + prefs.string() + " --report " +
        report.string();
    for (const std::string& name : tracked) command += " --track " + name;
    command += " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code, so a normal exit is checked before the
    // code is taken out. The command is printed because its own output was discarded.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(report);
    nlohmann::json result = nlohmann::json::parse(in);
    std::filesystem::remove(report);
    return result;
}

// Type and name must both match. The report needs an "events" array, as indexing a const JSON
// object cannot add a missing key.
std::vector<int> EventFrames(const nlohmann::json& report, const std::string& type, const std::string& name) {
    std::vector<int> frames;
    for (const nlohmann::json& event : report["events"]) {
        if (event["type"] == type && event["name"] == name) frames.push_back(event["frame"].get<int>());
    }
    return frames;
}

}  // namespace leapling
