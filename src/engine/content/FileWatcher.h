#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace leapling {

// Tells which of a set of files changed on disk, by polling their modification times and sizes: portable, and
// cheap for the few dozen files of a scene. A file that disappears or appears counts as changed.
class FileWatcher {
public:
    // Watches exactly these files from now on: known ones keep their last seen state, new ones start from now.
    void Watch(const std::vector<std::filesystem::path>& files);
    // The watched files changed since they were last looked at; each change is told once.
    std::set<std::filesystem::path> Changed();

private:
    struct Stamp {
        bool exists = false;
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp Look(const std::filesystem::path& file);

    std::map<std::filesystem::path, Stamp> files_;
};

}  // namespace leapling
