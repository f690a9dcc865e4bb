#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace leapling {

// Another game process already keeps its saved state in the folder.
class SaveFolderBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps other game processes away from a data folder for as long as it lives: an advisory lock (flock) on
// "<folder>/leapling.lock", which also holds the owner's process id for the message a second process gives. Two
// processes writing the same saved state would each replace the other's progress; the second one is refused
// instead. The kernel drops the lock with the process, so a crash or a kill never leaves the folder locked.
class SaveFolderLock {
public:
    static constexpr const char* kFileName = "leapling.lock";

    // Creates the folder if needed. Throws SaveFolderBusy when another process holds the lock. A folder where
    // the lock file cannot be made at all (a read-only file system) is not locked: nothing can be written there,
    // by this process or another.
    explicit SaveFolderLock(const std::filesystem::path& folder);
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;
    ~SaveFolderLock();

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace leapling
