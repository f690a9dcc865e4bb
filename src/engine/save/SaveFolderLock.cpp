#include "engine/save/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace leapling {

namespace {

// The process id the holder wrote, or "" when the file holds none yet (it is written just after locking).
std::string HolderOf(int fd) {
    std::array<char, 32> buffer{};
    const ssize_t count = ::pread(fd, buffer.data(), buffer.size() - 1, 0);
    std::string text = count > 0 ? std::string(buffer.data(), static_cast<std::size_t>(count)) : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text.find_first_not_of("0123456789") == std::string::npos ? text : "";
}

}  // namespace

SaveFolderLock::SaveFolderLock(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / kFileName;
    // O_NONBLOCK: whatever sits at the path (a FIFO) must not hold up the start.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = HolderOf(fd);
        ::close(fd);
        if (error != EWOULDBLOCK) return;
        throw SaveFolderBusy("another Leapling" + (holder.empty() ? std::string() : " (process " + holder + ")") +
                             " is already using the saved state in " + folder.string() + " (it holds " + file.string() +
                             "); close it and start again");
    }
    fd_ = fd;
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

SaveFolderLock::~SaveFolderLock() {
    // Closing the last descriptor drops the lock; the file stays for the next start.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace leapling
