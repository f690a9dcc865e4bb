#include "support/CourseRun.h"

#include "engine/headless/HeadlessOptions.h"
#include "engine/headless/HeadlessRunner.h"
#include "shell/GameTypes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace leapling {

std::string RunHeadlessReport(const HeadlessRun& run) {
    // One file per process, scene, length and seed, so runs of different tests never share one.
    const std::string stem = std::filesystem::path(run.scene).stem().string();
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
    return nlohmann::json::parse(RunHeadlessReport({scene, script, frames, tracked, std::nullopt}));
}

}  // namespace leapling
