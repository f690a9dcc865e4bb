#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace leapling {

// The file handling that saved files share: whole reads, replacement that never leaves a torn file, and setting
// a damaged file aside under a new name instead of overwriting it.
class SafeFile {
public:
    static constexpr const char* kTemporarySuffix = ".tmp";

    // Something at `path` that is not a regular file (a FIFO) is refused with std::errc::not_supported, never
    // waited on.
    static std::error_code ReadWhole(const std::filesystem::path& path, std::string& bytes);
    // What sits at `path` when it is not a regular file ("a FIFO", "a folder", "a device"...); "" for a regular
    // file or nothing at all.
    static std::string NotAFile(const std::filesystem::path& path);
    // Writes a temporary file of its own beside `path` ("<filename>.XXXXXX.tmp"), syncs it and renames it over
    // `path` (creating the folder), then syncs the folder: readers see either the old file or the new one, and
    // several writers of one path never mix their bytes.
    static std::error_code ReplaceAtomically(const std::filesystem::path& path, const std::string& bytes);
    // Renames and syncs the folder, so renames made one after another reach the disk in that order.
    static std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // Removes the temporary files that writers of `path` killed mid-write left beside it; only for the one
    // writer of the folder, as another's write in flight would go too.
    static void RemoveTemporaries(const std::filesystem::path& path);
    // "<filename>.damaged-YYYYMMDD-HHMMSS" (UTC, with "-2", "-3"... on clashes), not yet taken.
    static std::filesystem::path UnusedDamagedName(const std::filesystem::path& path);
    // The same with another word for why the file was set aside ("stale").
    static std::filesystem::path UnusedAsideName(const std::filesystem::path& path, const std::string& why);
};

}  // namespace leapling
