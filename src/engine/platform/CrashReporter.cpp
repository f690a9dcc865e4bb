/*
 * Leaves a text report behind when a fatal signal ends the process, and points it out at the next
 * start. The constructor prepares paths, header text, an open file and a stack in one ArmedReport,
 * then installs OnFatalSignal, which finds that struct through the global pointer `armed`. The
 * handler fills the pending file, renames it to the report name and hands the signal on to
 * whatever handled it before. The destructor takes the handlers out first and frees the struct
 * last, because the handler depends on it.
 */
#include "engine/platform/CrashReporter.h"

#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

namespace leapling {
namespace {

// The order matters: ArmedReport::previous is indexed in step with this list. A signal added here
// also needs a case in SignalName, or its report says "unknown".
constexpr std::array<int, 5> kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the signal handler needs, prepared before any crash. A signal handler can reach nothing else, so this is
// the one piece of process-wide state the reporter keeps.
struct ArmedReport {
    int fd = -1;
    // Written under this name and renamed to reportPath once complete, so the next start does not
    // take an unused or half-written file for a report.
    std::string pendingPath;
    std::string reportPath;
    std::string header;
    std::array<struct sigaction, kFatalSignals.size()> previous{};
    // Stays empty when an alternate stack was already in place; the destructor then leaves that
    // one alone.
    std::vector<char> altStack;
    // Set by the first signal and not cleared, so a second crash, even one inside the handler,
    // skips the report and goes straight to the earlier handler.
    std::atomic<bool> handling = false;
};
ArmedReport* armed = nullptr;

// write may take only part of the text, so the loop goes on from where it stopped. An error ends
// it quietly, since a crashing process has nobody to tell.
void WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

// Decimal digits without the C library's formatting, which is not safe in a signal handler.
void WriteNumber(int fd, unsigned long long value) {
    // Filled from the back, as the lowest digit comes first: 11 puts '1' at index 23 and again at
    // 22, then two bytes from 22 are written. A 64-bit value needs at most 20 digits, and the
    // do-while makes 0 print as "0".
    char digits[24];
    size_t at = sizeof digits;
    do {
        digits[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && at > 0);
    WriteAll(fd, digits + at, sizeof digits - at);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic error)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (aborted)";
        default:
            return "unknown";
    }
}

void OnFatalSignal(int signal) {
    ArmedReport* report = armed;
    if (report != nullptr && !report->handling.exchange(true)) {
        const int fd = report->fd;
        WriteAll(fd, report->header.data(), report->header.size());
        WriteText(fd, "signal: ");
        WriteNumber(fd, static_cast<unsigned long long>(signal));
        WriteText(fd, " ");
        WriteText(fd, SignalName(signal));
        WriteText(fd, "\ntime: ");
        WriteNumber(fd, static_cast<unsigned long long>(time(nullptr)));
        WriteText(fd, " (seconds since 1970)\nstack:\n");
        void* frames[64];
        // This variant writes straight to the descriptor, where backtrace_symbols would allocate
        // its result, which a corrupted heap may not survive.
        backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
        // The data goes to disk before the rename, so the final name stands for a finished report.
        fsync(fd);
        close(fd);
        rename(report->pendingPath.c_str(), report->reportPath.c_str());
    }
    // The earlier handler (or the default: the process ends) takes the signal when this handler returns.
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
        if (kFatalSignals[i] == signal && report != nullptr) sigaction(signal, &report->previous[i], nullptr);
    }
    if (report == nullptr) ::signal(signal, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one stays pending and is delivered
    // to the restored handler on return.
    raise(signal);
}

// Callback for dl_iterate_phdr. Both returns are nonzero, which ends the iteration after the first
// object, so a library's build id is not taken for the program's.
int AddBuildIdNote(dl_phdr_info* info, size_t, void* out) {
    // The first object is the executable itself.
    auto& id = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) continue;
        const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
        const unsigned char* end = at + segment.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const unsigned char* name = at + sizeof note;
            // Name and descriptor are each padded to 4 bytes: a name of 5 bytes puts the
            // descriptor 8 bytes after the name's start.
            const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
            // The 4 bytes compared include the name's terminating zero.
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                char hex[3];
                for (size_t b = 0; b < note.n_descsz; ++b) {
                    std::snprintf(hex, sizeof hex, "%02x", desc[b]);
                    id += hex;
                }
                return 1;
            }
            at = desc + ((note.n_descsz + 3) & ~3u);
        }
    }
    return 1;
}

}  // namespace

std::string CrashReporter::ExecutableBuildId() {
    std::string id;
    dl_iterate_phdr(AddBuildIdNote, &id);
    return id.empty() ? "unknown" : id;
}

CrashReporter::CrashReporter(const std::filesystem::path& folder, std::string_view program,
                             const std::function<void(const std::string&)>& log) {
    if (armed != nullptr) throw std::logic_error("a crash reporter is already catching fatal signals");
    std::error_code error;
    const std::filesystem::path report = folder / kReportFile;
    // The error_code overloads keep a file system problem from throwing here. If the move fails,
    // the log names the file where it still lies.
    if (std::filesystem::exists(report, error)) {
        const std::filesystem::path previous = folder / kPreviousReportFile;
        std::filesystem::rename(report, previous, error);
        log("The last run stopped on a fatal signal; its crash report is " +
            (error ? report : previous).generic_string());
    }

    auto prepared = std::make_unique<ArmedReport>();
    prepared->pendingPath = (folder / "crash-report.pending").string();
    prepared->reportPath = report.string();
    prepared->header =
        std::string("Crash report of ") + std::string(program) + "\nbuild: " + ExecutableBuildId() + "\n";
    prepared->fd = open(prepared->pendingPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (prepared->fd < 0) {
        log("Crash reports are off: cannot write in " + folder.generic_string() + ": " + std::strerror(errno));
        // armed_ stays false and `armed` null, so the destructor does nothing and another reporter
        // can still be made.
        return;
    }
    // The first backtrace loads the unwinder, which must not happen inside the handler.
    void* frame = nullptr;
    backtrace(&frame, 1);
    // A stack of its own, so a stack overflow is reported too (unless a tool has set one up already).
    stack_t current{};
    // An alternate stack belongs to the calling thread alone, so the reporter should be made and
    // destroyed on the same thread.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        prepared->altStack.resize(size_t{64} * 1024);
        stack_t own{};
        own.ss_sp = prepared->altStack.data();
        own.ss_size = prepared->altStack.size();
        sigaltstack(&own, nullptr);
    }
    // Published before the handlers go in, so a signal arriving during the loop below finds it.
    // The destructor deletes it.
    armed = prepared.release();
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &action, &armed->previous[i]);
    armed_ = true;
}

CrashReporter::~CrashReporter() {
    if (!armed_) return;
    // Handlers go back before the stack, file and struct they use are taken away.
    for (size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &armed->previous[i], nullptr);
    if (!armed->altStack.empty()) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
    close(armed->fd);
    unlink(armed->pendingPath.c_str());
    delete armed;
    armed = nullptr;
}

}  // namespace leapling
