#pragma once

#include "shell/BestRun.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace leapling {

class PreferenceStore;

// The best runs, one file per level beside the saved state: "<folder of the saved state>/replays/<level>.replay",
// each replaced atomically like the saved state. With the saved state in memory (tests, the headless runner
// without --prefs) they are kept in memory for the session. A file that cannot be read as a best run is set
// aside as "<level>.replay.damaged-YYYYMMDD-HHMMSS", one line is logged, and the level counts as having none.
class BestRunStore {
public:
    using LogSink = std::function<void(const std::string&)>;

    BestRunStore(const PreferenceStore& prefs, LogSink log);

    // Empty when they are kept in memory.
    const std::filesystem::path& Folder() const { return folder_; }
    // A level name that could leave the folder ("..", "a/b") has no file and is never saved.
    std::optional<std::filesystem::path> FileOf(const std::string& level) const;

    void Save(const std::string& level, const std::string& text);
    std::optional<BestRun> Load(const std::string& level);
    bool Has(const std::string& level) const;

private:
    std::filesystem::path folder_;
    LogSink log_;
    std::map<std::string, std::string> inMemory_;
};

}  // namespace leapling
