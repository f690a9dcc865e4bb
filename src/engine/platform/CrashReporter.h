#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace leapling {

// Writes a short crash report (the signal, the build, a stack trace) into a folder when the program dies on a
// fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), and tells the next start where it is. The report file
// is opened up front and the handler only writes, renames and re-raises: nothing that could fail in a broken
// process. One reporter at a time (signal handlers belong to the whole process).
class CrashReporter {
public:
    static constexpr const char* kReportFile = "crash-report.txt";
    static constexpr const char* kPreviousReportFile = "crash-report.previous.txt";

    // Logs a report that an earlier run left (moved to kPreviousReportFile, so it is told once), then catches
    // fatal signals until destroyed. Does nothing but log when the folder cannot be written.
    CrashReporter(const std::filesystem::path& folder, std::string_view program,
                  const std::function<void(const std::string&)>& log);
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;
    // Puts the earlier handlers back and removes the unused report file.
    ~CrashReporter();

    // The executable's GNU build id in hex, or "unknown".
    static std::string ExecutableBuildId();

private:
    bool armed_ = false;
};

}  // namespace leapling
