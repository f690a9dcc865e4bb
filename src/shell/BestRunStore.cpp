/*
 * Keeps each level's best run in step with its record in the preferences, as files in a folder or,
 * when the preferences have no path, as texts in inMemory_. KeepRecord stages the run as a pending
 * file, sets the record and then renames the file into place. Settle, called by the constructor,
 * uses the record to decide what to do with files left between those steps. Load reads a run back
 * and takes a damaged one out of use, so that Has no longer finds it once that succeeds.
 */
#include "shell/BestRunStore.h"

#include "engine/content/ContentError.h"
#include "engine/save/PreferenceStore.h"
#include "engine/save/SafeFile.h"
#include "shell/SavedState.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <fstream>

namespace leapling {

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".replay";
constexpr const char* kPending = ".pending";
// The result line sits near the top of a best run; reading this much finds it without reading the whole path.
constexpr std::size_t kHeadBytes = 4096;

std::optional<float> ResultTimeOf(const fs::path& file) {
    if (!SafeFile::NotAFile(file).empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::array<char, kHeadBytes> head{};
    // A file shorter than the buffer makes read fail, yet its bytes are there; gcount tells how
    // many. A file that did not open gives an empty head and so no result.
    in.read(head.data(), head.size());
    const std::optional<BestRunResult> result =
        BestRun::PeekResult(std::string_view(head.data(), static_cast<std::size_t>(in.gcount())));
    if (!result) return std::nullopt;
    return result->time;
}

}  // namespace

BestRunStore::BestRunStore(PreferenceStore& prefs, LogSink log) : prefs_(prefs), log_(std::move(log)) {
    if (!prefs.Path().empty()) {
        const fs::path beside = prefs.Path().parent_path();
        // A bare file name such as "prefs.json" has no parent path, so its runs go to "./replays".
        folder_ = (beside.empty() ? fs::path(".") : beside) / "replays";
    }
    // Replaced before Settle runs, which may log; from here on log_ can be called without a test.
    if (!log_) log_ = [](const std::string&) {};
    if (!folder_.empty() && prefs.SoleWriter()) Settle();
}

std::optional<fs::path> BestRunStore::FileOf(const std::string& level) const {
    // The name becomes part of a path, so both kinds of slash are refused on every platform. With
    // an empty folder_ the result is only a bare file name, and callers use it just to learn
    // whether the name is allowed.
    const bool plain = !level.empty() && level != "." && level != ".." &&
        std::none_of(level.begin(), level.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
    if (!plain) return std::nullopt;
    return folder_ / (level + kExtension);
}

bool BestRunStore::BelongsToRecord(const fs::path& file, const std::string& level) const {
    const std::optional<float> time = ResultTimeOf(file);
    // A file whose result cannot be read belongs to no record.
    return time &&
        std::bit_cast<uint32_t>(*time) == std::bit_cast<uint32_t>(prefs_.GetFloat(SavedState::RecordKey(level)));
}

void BestRunStore::SetAsideStale(const fs::path& file, const std::string& level) {
    const fs::path aside = SafeFile::UnusedAsideName(file, "stale");
    const std::string why = "The best run " + file.string() + " is not the run of the record of " + level;
    if (const std::error_code error = SafeFile::Rename(file, aside)) {
        log_(why + " and could not be moved aside (" + error.message() + ")");
    } else {
        log_(why + "; kept it as " + aside.string() + " and the level has no best run");
    }
}

void BestRunStore::Settle() {
    std::error_code error;
    std::vector<fs::path> pending;
    std::vector<fs::path> runs;
    // A missing folder sets `error` and the loop ends at once. Runs are only collected here and
    // renamed later, so the walk does not meet files it has just moved.
    for (fs::directory_iterator entry(folder_, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.ends_with(SafeFile::kTemporarySuffix)) {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        } else if (name.ends_with(std::string(kExtension) + kPending)) {
            pending.push_back(entry->path());
        } else if (name.ends_with(kExtension)) {
            // Runs set aside end in a time stamp after ".stale-" or ".damaged-", so they match
            // none of these endings and stay as they are.
            runs.push_back(entry->path());
        }
    }
    const auto levelOf = [](const fs::path& file, std::size_t suffix) {
        const std::string name = file.filename().string();
        // "Level1.replay.pending" less its 15 characters of suffix gives "Level1".
        return name.substr(0, name.size() - suffix);
    };
    // Pending runs first: a committed one replaces the run it was written to replace.
    for (const fs::path& file : pending) {
        const std::string level = levelOf(file, std::string(kExtension).size() + std::string(kPending).size());
        const fs::path target = folder_ / (level + kExtension);
        std::error_code ignored;
        if (BelongsToRecord(file, level) && !SafeFile::Rename(file, target)) {
            if (std::find(runs.begin(), runs.end(), target) == runs.end()) runs.push_back(target);
        } else {
            fs::remove(file, ignored);
        }
    }
    for (const fs::path& file : runs) {
        const std::string level = levelOf(file, std::string(kExtension).size());
        // A run whose head cannot be read is left for Load, which sets damaged files aside as such.
        if (ResultTimeOf(file) && !BelongsToRecord(file, level)) SetAsideStale(file, level);
    }
}

void BestRunStore::KeepRecord(const std::string& level, float time, const std::optional<std::string>& run) {
    const std::string key = SavedState::RecordKey(level);
    const std::optional<fs::path> file = FileOf(level);
    // The record is set even for a level whose name allows no file; only its run is not kept.
    if (folder_.empty() || !file) {
        prefs_.SetFloat(key, time);
        if (file && run) inMemory_[level] = *run;
        // Without a new run the old one has to go, since it belongs to an older record.
        if (file && !run) inMemory_.erase(level);
        return;
    }
    fs::path pending = *file;
    // Appends to the file name itself, giving "Level1.replay.pending"; the / operator would make a
    // path inside a folder of that name.
    pending += kPending;
    bool staged = false;
    if (run) {
        // The older run is still in its place during this write, so a failure here cannot damage
        // it.
        if (const std::error_code error = SafeFile::ReplaceAtomically(pending, *run)) {
            log_("Could not save the best run of " + level + " to " + pending.string() + ": " + error.message() +
                 "; the new record is kept without it");
        } else {
            staged = true;
        }
    }
    // This is the commit, so it must come after the run is staged: set earlier, a kill in between
    // would leave a new record whose run was never written.
    prefs_.SetFloat(key, time);
    // Until the record is on disk the run stays pending: the next start finds it and knows from the record on
    // disk whether it was committed.
    if (!prefs_.Persisted()) return;
    if (staged) {
        if (const std::error_code error = SafeFile::Rename(pending, *file)) {
            log_("Could not move the best run of " + level + " into place: " + error.message() +
                 "; the next start does");
        }
        return;
    }
    std::error_code missing;
    // Reached when there was no run or it could not be staged. Whatever file the level still has
    // is the run of an older record.
    if (fs::exists(*file, missing)) SetAsideStale(*file, level);
}

bool BestRunStore::Has(const std::string& level) const {
    const std::optional<fs::path> file = FileOf(level);
    if (!file) return false;
    if (folder_.empty()) return inMemory_.contains(level);
    std::error_code error;
    return fs::is_regular_file(*file, error);
}

std::optional<BestRun> BestRunStore::Load(const std::string& level) {
    // Has also proves that FileOf gives a path and that the map holds the level, which the lines
    // below rely on.
    if (!Has(level)) return std::nullopt;
    std::string text;
    const fs::path file = *FileOf(level);
    if (folder_.empty()) {
        text = inMemory_[level];
    } else if (const std::error_code error = SafeFile::ReadWhole(file, text)) {
        log_("Could not read the best run " + file.string() + ": " + error.message());
        return std::nullopt;
    }
    try {
        BestRun run = BestRun::Parse(text, folder_.empty() ? level + kExtension : file.string());
        // A file copied to another level's name parses well but holds the wrong run, so it takes
        // the same way out as a damaged one.
        if (run.level != level) throw ContentError(file.string() + ": the best run of \"" + run.level + "\"");
        return run;
    } catch (const ContentError& error) {
        if (folder_.empty()) {
            // Without this Has would go on reporting a run that cannot be loaded.
            inMemory_.erase(level);
            log_("The best run of " + level + " was damaged (" + error.what() + ") and was dropped");
            return std::nullopt;
        }
        const fs::path aside = SafeFile::UnusedDamagedName(file);
        std::error_code renameError;
        fs::rename(file, aside, renameError);
        if (renameError) {
            log_("The best run " + file.string() + " is damaged (" + error.what() + ") and could not be moved aside (" +
                 renameError.message() + ")");
        } else {
            log_("The best run " + file.string() + " was damaged (" + error.what() + "); kept it as " + aside.string());
        }
        return std::nullopt;
    }
}

}  // namespace leapling
