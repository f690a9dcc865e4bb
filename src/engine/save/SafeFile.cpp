#include "engine/save/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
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

std::error_code ReadWholeFileOf(const fs::path& path, std::string& bytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen()) {
        return LastError();
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        return LastError();
    }
    if (!S_ISREG(status.st_mode)) {
        return std::make_error_code(std::errc::not_supported);
    }
    std::array<char, 4096> chunk;
    while (true) {
        const ssize_t count = ::read(file.Get(), chunk.data(), chunk.size());
        if (count == 0) {
            return {};
        }
        if (count < 0 && errno != EINTR) {
            return LastError();
        }
        if (count > 0) {
            bytes.append(chunk.data(), static_cast<std::size_t>(count));
        }
    }
}

// Writes `bytes` to a new temporary file beside `path`, named "<filename>.XXXXXX.tmp" with a part no other writer
// has, and syncs it: two writers never share a temporary file, so neither can truncate or rename away the other's.
std::error_code WriteTemporary(const fs::path& path, const std::string& bytes, fs::path& temporary) {
    std::string name = path.string() + ".XXXXXX" + SafeFile::kTemporarySuffix;
    FileDescriptor file(::mkostemps(name.data(), static_cast<int>(std::strlen(SafeFile::kTemporarySuffix)), O_CLOEXEC));
    if (!file.IsOpen()) {
        return LastError();
    }
    temporary = name;
    // mkstemp makes the file private; a saved file is readable like any other the game writes.
    if (::fchmod(file.Get(), 0644) != 0) {
        return LastError();
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno != EINTR) {
            return LastError();
        }
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        }
    }
    if (::fsync(file.Get()) != 0) {
        return LastError();
    }
    return file.Close();
}

// Makes a rename in `folder` last through a power cut, so files renamed one after another reach the disk in that
// order. A file system that cannot sync a folder still did the rename.
void SyncFolder(const fs::path& folder) {
    FileDescriptor directory(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen()) ::fsync(directory.Get());
}

// "<filename>.tmp" (the name every writer used before each got its own) or "<filename>.XXXXXX.tmp".
bool IsTemporaryOf(const std::string& name, const std::string& base) {
    const std::string suffix = SafeFile::kTemporarySuffix;
    if (name == base + suffix) return true;
    const std::size_t unique = std::strlen(".XXXXXX");
    return name.size() == base.size() + unique + suffix.size() && name.starts_with(base + ".") &&
        name.ends_with(suffix);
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
    fs::path temporary;
    error = WriteTemporary(path, bytes, temporary);
    if (!error) {
        fs::rename(temporary, path, error);
    }
    if (error && !temporary.empty()) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    if (!error) {
        SyncFolder(path.parent_path());
    }
    return error;
}

std::error_code SafeFile::Rename(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (!error) {
        SyncFolder(to.parent_path());
    }
    return error;
}

void SafeFile::RemoveTemporaries(const fs::path& path) {
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string base = path.filename().string();
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (IsTemporaryOf(entry->path().filename().string(), base)) {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
}

std::string SafeFile::NotAFile(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    switch (error ? fs::file_type::not_found : status.type()) {
        case fs::file_type::not_found:
        case fs::file_type::regular:
            return "";
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device";
        default:
            return "not a regular file";
    }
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

fs::path SafeFile::UnusedDamagedName(const fs::path& path) { return UnusedAsideName(path, "damaged"); }

fs::path SafeFile::UnusedAsideName(const fs::path& path, const std::string& why) {
    fs::path base = path;
    base += "." + why + "-" + UtcTimestamp();
    fs::path candidate = base;
    for (int suffix = 2; fs::exists(candidate); ++suffix) {
        candidate = base;
        candidate += "-" + std::to_string(suffix);
    }
    return candidate;
}

}  // namespace leapling
