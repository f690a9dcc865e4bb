/*
 * Keeps a stamp for each watched path and compares it with a fresh one at every poll, storing the
 * new stamp as it reports a difference.
 */
#include "engine/content/FileWatcher.h"

namespace leapling {

FileWatcher::Stamp FileWatcher::Look(const std::filesystem::path& file) {
    std::error_code error;
    Stamp stamp;
    stamp.time = std::filesystem::last_write_time(file, error);
    if (error) return {};
    stamp.size = std::filesystem::file_size(file, error);
    // A file lost between the two queries must equal one never there.
    if (error) return {};
    stamp.exists = true;
    return stamp;
}

void FileWatcher::Watch(const std::vector<std::filesystem::path>& files) {
    std::map<std::filesystem::path, Stamp> watched;
    for (const std::filesystem::path& file : files) {
        const auto known = files_.find(file);
        // Keeping the old stamp leaves a change since the last poll still to be told.
        watched.insert_or_assign(file, known != files_.end() ? known->second : Look(file));
    }
    files_ = std::move(watched);
}

std::set<std::filesystem::path> FileWatcher::Changed() {
    std::set<std::filesystem::path> changed;
    for (auto& [file, stamp] : files_) {
        const Stamp now = Look(file);
        if (now == stamp) continue;
        stamp = now;
        changed.insert(file);
    }
    return changed;
}

}  // namespace leapling
