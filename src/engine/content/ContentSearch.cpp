/*
 * Gathers candidate folders in order of preference and returns the first one that holds a
 * project.json; otherwise it throws with the list of those tried.
 */
#include "engine/content/ContentSearch.h"

#include "engine/content/ContentError.h"

#include <string>
#include <vector>

namespace leapling {

std::filesystem::path ContentSearch::Find() const {
    std::vector<std::filesystem::path> candidates;
    if (!executableFolder.empty() && !installedContent.empty())
        candidates.push_back((executableFolder / installedContent).lexically_normal());
    candidates.push_back(workingAssets);
    if (!sourceAssets.empty()) candidates.push_back(sourceAssets);

    std::string tried;
    for (const std::filesystem::path& folder : candidates) {
        // With an error code, a folder that cannot be read counts as a miss and the search goes
        // on.
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / "project.json", error)) return folder;
        tried += (tried.empty() ? "" : ", ") + folder.string();
    }
    throw ContentError("the game's content is missing: no project.json in " + tried);
}

}  // namespace leapling
