/*
 * Reads and replaces whole files through raw POSIX descriptors, turning errno into the error code
 * handed back. A replacement is written to a sibling ".tmp" file, synced and closed, and renamed
 * over the target once all of that has succeeded; a failure along the way leaves the target as it
 * was. Choosing a name for a damaged file touches nothing on disk, so the renaming is up to the
 * caller.
 */
#include "engine/save/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <utility>

namespace leapling {

namespace {

namespace fs = std::filesystem;

// Call this straight after the failing call. In a return statement it runs before the descriptor's
// destructor, whose close could change errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

// Owns a POSIX file descriptor; plain streams cannot fsync.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }

    // A failing close can mean the data never reached the disk, so the writer wants to hear about it.
    std::error_code Close() {
        // fd_ is already -1 when close runs, so the destructor won't close the number again, even
        // after a failure.
        const int result = ::close(std::exchange(fd_, -1));
        return result == 0 ? std::error_code{} : LastError();
    }

private:
    int fd_;
};

// Appends to `bytes` without clearing it; after a failed read the part already read stays there.
std::error_code ReadWholeFileOf(const fs::path& path, std::string& bytes) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
        return LastError();
    }
    std::array<char, 4096> chunk;
    while (true) {
        const ssize_t count = ::read(file.Get(), chunk.data(), chunk.size());
        if (count == 0) {
            return {};
        }
        // An interrupted read (EINTR) passes both checks and is tried again.
        if (count < 0 && errno != EINTR) {
            return LastError();
        }
        if (count > 0) {
            bytes.append(chunk.data(), static_cast<std::size_t>(count));
        }
    }
}

std::error_code WriteAndSync(const fs::path& path, const std::string& bytes) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.IsOpen()) {
        return LastError();
    }
    std::size_t written = 0;
    // One write may take less than asked: if 4096 of 10000 bytes go out, the next call starts at
    // 4096 and asks for 5904.
    while (written < bytes.size()) {
        const ssize_t count = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno != EINTR) {
            return LastError();
        }
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        }
    }
    // Without the sync, the rename could reach the disk before the contents do.
    if (::fsync(file.Get()) != 0) {
        return LastError();
    }
    return file.Close();
}

}  // namespace

std::error_code SafeFile::ReplaceAtomically(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), error);
        if (error) {
            return error;
        }
    }
    // Being in the same folder keeps the rename within one file system.
    fs::path temporary = path;
    temporary += ".tmp";
    error = WriteAndSync(temporary, bytes);
    if (!error) {
        fs::rename(temporary, path, error);
    }
    // Clean-up has its own error code, so the caller gets the first failure.
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return error;
}

std::error_code SafeFile::ReadWhole(const fs::path& path, std::string& bytes) { return ReadWholeFileOf(path, bytes); }

namespace {

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> buffer;
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), "%Y%m%d-%H%M%S", &utc);
    return std::string(buffer.data(), length);
}

}  // namespace

fs::path SafeFile::UnusedDamagedName(const fs::path& path) {
    fs::path base = path;
    base += ".damaged-" + UtcTimestamp();
    fs::path candidate = base;
    // Starts again from `base` each time, giving "-2" then "-3", not "-2-3".
    for (int suffix = 2; fs::exists(candidate); ++suffix) {
        candidate = base;
        candidate += "-" + std::to_string(suffix);
    }
    return candidate;
}

}  // namespace leapling
