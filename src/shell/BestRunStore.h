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
//
// A level's record ("Record<level>") and its best run belong together: a run is the record's when its result
// time is the record, bit for bit. KeepRecord writes them so that a kill at any moment leaves both old or both
// new, and the store settles at its start whatever a kill interrupted.
class BestRunStore {
public:
    using LogSink = std::function<void(const std::string&)>;

    // Settles the folder when `prefs` is its only writer: a "<level>.replay.pending" whose result is the record
    // was committed and takes its level's place; one that is not was never committed and goes; a
    // "<level>.replay" whose result is not the record (left by a kill in an older version, or a record kept
    // without its run) is set aside as "<level>.replay.stale-YYYYMMDD-HHMMSS" and logged; temporary files go.
    BestRunStore(PreferenceStore& prefs, LogSink log);

    // Empty when they are kept in memory.
    const std::filesystem::path& Folder() const { return folder_; }
    // A level name that could leave the folder ("..", "a/b") has no file and is never saved.
    std::optional<std::filesystem::path> FileOf(const std::string& level) const;

    // Writes `time` as the level's record with `run` (a best run's text) as its best run: the run first, as
    // "<level>.replay.pending", then the record (the commit), then the run in its level's place. A record kept
    // without a run (none was recorded, or it could not be written, as on a full disk) leaves the level with no
    // best run, never with the run of an older record.
    void KeepRecord(const std::string& level, float time, const std::optional<std::string>& run);
    std::optional<BestRun> Load(const std::string& level);
    bool Has(const std::string& level) const;

private:
    void Settle();
    // `file`'s result time is the level's record.
    bool BelongsToRecord(const std::filesystem::path& file, const std::string& level) const;
    void SetAsideStale(const std::filesystem::path& file, const std::string& level);

    PreferenceStore& prefs_;
    std::filesystem::path folder_;
    LogSink log_;
    std::map<std::string, std::string> inMemory_;
};

}  // namespace leapling
