#pragma once

#include <filesystem>
#include <string>

namespace leapling::test {

// An empty folder below the system's temporary folder, "leapling-<prefix>-<running test's name>", made when the
// test starts and removed with its contents when it ends.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The whole of a file as it is on disk; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

}  // namespace leapling::test
