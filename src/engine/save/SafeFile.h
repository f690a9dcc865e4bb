#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace leapling {

// The file handling that saved files share: whole reads, replacement that never leaves a torn file, and setting
// a damaged file aside under a new name instead of overwriting it.
class SafeFile {
public:
    static std::error_code ReadWhole(const std::filesystem::path& path, std::string& bytes);
    // Writes a temporary file beside `path`, syncs it and renames it over `path` (creating the folder): readers
    // see either the old file or the new one.
    static std::error_code ReplaceAtomically(const std::filesystem::path& path, const std::string& bytes);
    // "<filename>.damaged-YYYYMMDD-HHMMSS" (UTC, with "-2", "-3"... on clashes), not yet taken.
    static std::filesystem::path UnusedDamagedName(const std::filesystem::path& path);
};

}  // namespace leapling
