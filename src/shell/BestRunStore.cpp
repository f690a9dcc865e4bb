/*
 * Keeps one best run per level as text, either as files in a folder or in a map when the
 * preferences have no path. An empty `folder_` is the switch between the two, and each operation
 * first passes the level name through `FileOf`. `Load` parses the stored text and, when it is
 * damaged, moves it out of the way, so the next `Has` no longer finds it.
 */
#include "shell/BestRunStore.h"

#include "engine/content/ContentError.h"
#include "engine/save/PreferenceStore.h"
#include "engine/save/SafeFile.h"

#include <algorithm>

namespace leapling {

namespace fs = std::filesystem;

BestRunStore::BestRunStore(const PreferenceStore& prefs, LogSink log) : log_(std::move(log)) {
    if (!prefs.Path().empty()) {
        // A bare file name has an empty parent path, which stands for the current folder:
        // "prefs.json" gives "./replays".
        const fs::path beside = prefs.Path().parent_path();
        folder_ = (beside.empty() ? fs::path(".") : beside) / "replays";
    }
}

std::optional<fs::path> BestRunStore::FileOf(const std::string& level) const {
    // Both slash kinds are refused on every platform, so a name is valid or invalid everywhere
    // alike, in memory too.
    const bool plain = !level.empty() && level != "." && level != ".." &&
        std::none_of(level.begin(), level.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
    if (!plain) return std::nullopt;
    return folder_ / (level + ".replay");
}

void BestRunStore::Save(const std::string& level, const std::string& text) {
    const std::optional<fs::path> file = FileOf(level);
    if (!file) return;
    if (folder_.empty()) {
        inMemory_[level] = text;
        return;
    }
    if (const std::error_code error = SafeFile::ReplaceAtomically(*file, text)) {
        log_("Could not save the best run of " + level + " to " + file->string() + ": " + error.message());
    }
}

bool BestRunStore::Has(const std::string& level) const {
    const std::optional<fs::path> file = FileOf(level);
    if (!file) return false;
    if (folder_.empty()) return inMemory_.contains(level);
    std::error_code error;
    // The overload with an error code does not throw; a file that cannot be examined counts as no
    // best run.
    return fs::is_regular_file(*file, error);
}

std::optional<BestRun> BestRunStore::Load(const std::string& level) {
    if (!Has(level)) return std::nullopt;
    std::string text;
    // `Has` returned true, so `FileOf` is known to hold a value here.
    const fs::path file = *FileOf(level);
    if (folder_.empty()) {
        text = inMemory_[level];
    } else if (const std::error_code error = SafeFile::ReadWhole(file, text)) {
        log_("Could not read the best run " + file.string() + ": " + error.message());
        return std::nullopt;
    }
    try {
        BestRun run = BestRun::Parse(text, folder_.empty() ? level + ".replay" : file.string());
        // Thrown into the catch below, so a run filed under the wrong level is treated like a
        // damaged one: a Level1 run copied to "Level2.replay" is set aside.
        if (run.level != level) throw ContentError(file.string() + ": the best run of \"" + run.level + "\"");
        return run;
    } catch (const ContentError& error) {
        if (folder_.empty()) {
            inMemory_.erase(level);
            log_("The best run of " + level + " was damaged (" + error.what() + ") and was dropped");
            return std::nullopt;
        }
        const fs::path aside = SafeFile::UnusedDamagedName(file);
        std::error_code renameError;
        // Renaming instead of deleting keeps the damaged file for inspection; if that fails, the
        // file stays and the next `Load` meets it again.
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
