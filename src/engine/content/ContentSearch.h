#pragma once

#include <filesystem>

namespace leapling {

// Where the executable finds the game's content (project.json and the folders beside it). The first of these
// that holds a project.json wins:
// 1. the installed copy, at a fixed place relative to the executable's folder (bin/ beside share/leapling/), so
//    an installed game works wherever its prefix was put;
// 2. assets/ in the working folder, when the game is started from a checkout;
// 3. the assets/ of the checkout the build was made from, so a build folder works for development.
struct ContentSearch {
    std::filesystem::path executableFolder;  // empty when the system cannot tell
    std::filesystem::path installedContent;  // relative to the executable's folder, such as "../share/leapling"
    std::filesystem::path workingAssets = "assets";
    std::filesystem::path sourceAssets;  // empty in builds made for installing

    // Throws ContentError listing every folder looked in when none holds a project.json.
    std::filesystem::path Find() const;
};

}  // namespace leapling
