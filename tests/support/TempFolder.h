#pragma once

#include <filesystem>
#include <string>

namespace leapling::test {

// An empty folder under the system's temporary folder, named after the running test and removed with it.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix);
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace leapling::test
