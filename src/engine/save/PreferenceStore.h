#pragma once

#include "engine/save/SaveFolderLock.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace leapling {

// The game's saved state: int, float and string values under exact, case-sensitive keys.
//
// A key holds one value; writing any type replaces it. Reading a key that is absent or holds another type
// gives 0, 0.0f or "" so game code never has to ask whether a key exists.
//
// A file-backed store rewrites the whole file on every Set (temporary file, fsync, rename), so a crash
// never leaves a half-written save. The file is a pretty-printed JSON object sorted by key that players can
// read and edit:
//   ints     -> JSON integers                       "Level1 Passed": 1
//   floats   -> shortest text that reads back to     "RecordLevel1": 12.5
//               the same float, always with a '.' or exponent
//   NaN/inf  -> typed objects                        "Speed": {"float": "inf"}
//   strings  -> JSON strings (expected to be UTF-8;  "skinName": "Skin2"
//               invalid bytes are saved as U+FFFD)
// Reading also accepts {"int": N}, {"float": N or "nan"/"inf"/"-inf"} and {"string": "..."}. NaN payloads
// and signs are not kept; every other float reads back bit-identical.
//
// A file that cannot be understood is never overwritten: it is renamed to
// "<filename>.damaged-YYYYMMDD-HHMMSS" (UTC, with "-2", "-3"... on clashes), one line is logged and the store
// starts empty. A file that exists but cannot be read, or something at the path that is not a file (a folder, a
// FIFO, which is never opened, so it cannot hold up the start), is left alone too, and writes are refused so it
// is not replaced. Write failures keep the values in memory and are logged once until
// a write succeeds again.
//
// One process writes a folder's saved state: a file-backed store holds the folder's SaveFolderLock for its
// whole life, and a second store on the same folder is refused with SaveFolderBusy.
class PreferenceStore {
public:
    using LogSink = std::function<void(const std::string&)>;
    // Shared skips the folder's lock: only tools and tests that force a second writer on purpose use it.
    enum class Writers { One, Shared };

    // In-memory store: nothing touches the disk.
    PreferenceStore();
    // File-backed store: takes the folder's lock (throws SaveFolderBusy when another process holds it), clears
    // the temporary files of a writer killed mid-write, loads `path` now (a missing file is an empty store, no
    // log line) and writes the whole store through to it on every change. `log` receives human-readable lines
    // (damaged file, write failure); it may be empty.
    PreferenceStore(std::filesystem::path path, LogSink log, Writers writers = Writers::One);

    int GetInt(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    std::string GetString(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // Called after every change (once it is written through), with the key; the headless runner reports the
    // store at each change so a save harness knows every state the file may hold.
    void SetChangeListener(std::function<void(const std::string& key)> listener) { changed_ = std::move(listener); }

    // While a sandbox is open (a replay being watched), writes change what the game reads but never reach the
    // file; closing it puts back the values from before it opened. Opening one while one is open does nothing.
    void OpenSandbox();
    void CloseSandbox();
    bool InSandbox() const { return sandboxed_.has_value(); }

    // The whole store as compact JSON sorted by key, for the headless runner's report. Floats use the same
    // shortest text as the file; NaN and infinities become null since plain JSON has no spelling for them.
    std::string ToJsonText() const;
    // Empty for an in-memory store.
    const std::filesystem::path& Path() const;
    // This store is the only writer of its folder, so what lies beside the saved state is its own to tidy.
    bool SoleWriter() const { return lock_ && lock_->Held(); }
    // The file holds every value the store has: the last write went through (always true in memory).
    bool Persisted() const { return !writeFailureLogged_; }

private:
    using Value = std::variant<int, float, std::string>;

    template <typename T>
    T Get(const std::string& key) const;
    void Set(const std::string& key, Value value);
    void Load();
    void SetAsideDamagedFile(const std::string& reason);
    void Save();

    std::map<std::string, Value> values_;
    // The values from before the sandbox opened.
    std::optional<std::map<std::string, Value>> sandboxed_;
    std::filesystem::path path_;
    std::unique_ptr<SaveFolderLock> lock_;
    LogSink log_;
    std::function<void(const std::string&)> changed_;
    // Why the file on disk must not be replaced this session; empty when saving is allowed.
    std::string keepFileReason_;
    bool writeFailureLogged_ = false;
};

}  // namespace leapling
