#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace leapling {

// One headless run of a scene with the shipped game types.
struct HeadlessRun {
    // A shipped scene's name, or the path of a .tmj file.
    std::string scene;
    // An input script in the fixtures' courses folder; empty for none.
    std::string script;
    int frames = 1;
    std::vector<std::string> tracked;
    std::optional<uint32_t> seed;
};

// The runner's report, as the bytes it wrote.
std::string RunHeadlessReport(const HeadlessRun& run);

// Plays a shipped scene headless with the shipped game types, fed by an input script from the fixtures'
// courses folder, for the given number of frames, and returns the runner's report with the tracked objects.
nlohmann::json RunCourse(const std::string& scene, const std::string& script, int frames,
                         const std::vector<std::string>& tracked);

// The frames of a report's events of one type carrying this name, in order.
std::vector<int> EventFrames(const nlohmann::json& report, const std::string& type, const std::string& name);

// Runs the real executable headless on a scene file, fed by an input script, with the saved state in `prefs`
// (created when missing), and returns the runner's report with the tracked objects.
nlohmann::json RunGame(const std::filesystem::path& scene, const std::filesystem::path& script, int frames,
                       const std::vector<std::string>& tracked, const std::filesystem::path& prefs);

}  // namespace leapling
