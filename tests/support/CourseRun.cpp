#include "support/CourseRun.h"

#include "engine/headless/HeadlessOptions.h"
#include "engine/headless/HeadlessRunner.h"
#include "shell/GameTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace leapling {

nlohmann::json RunCourse(const std::string& scene, const std::string& script, int frames,
                         const std::vector<std::string>& tracked) {
    // One file per scene and length, so runs of different tests never share one.
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() / ("leapling-" + scene + "-" + std::to_string(frames) + "-report.json");
    HeadlessOptions options;
    options.scene = scene;
    options.inputFile = std::string(LEAPLING_TEST_FIXTURES) + "/courses/" + script;
    options.frames = frames;
    options.tracked = tracked;
    options.reportFile = report.string();
    EXPECT_EQ(RunHeadless(options, MakeGameHooks(), LEAPLING_SOURCE_ASSETS), 0);
    std::ifstream in(report);
    nlohmann::json result = nlohmann::json::parse(in);
    std::filesystem::remove(report);
    return result;
}

}  // namespace leapling
