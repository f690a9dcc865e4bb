#include "engine/platform/CrashReporter.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace leapling {
namespace {

namespace fs = std::filesystem;

class CrashReporterTest : public ::testing::Test {
protected:
    // Runs a child that arms a reporter and dies on `signal`; returns its wait status.
    int CrashChild(int signal) const {
        const pid_t child = fork();
        if (child == 0) {
            // The sanitizer's own report of the signal, which the reporter hands on to, is not this test's.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            const CrashReporter reporter(folder.Path(), "Leapling", [](const std::string&) {});
            raise(signal);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    test::TempFolder folder{"crash"};
};

TEST_F(CrashReporterTest, AFatalSignalLeavesAReportThatTheNextStartTells) {
    const std::pair<int, const char*> signals[] = {{SIGSEGV, "signal: 11 SIGSEGV"}, {SIGABRT, "signal: 6 SIGABRT"}};
    for (const auto& [signal, line] : signals) {
        SCOPED_TRACE(line);
        const int status = CrashChild(signal);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child went on after the signal";

        const std::string report = test::ReadFile(folder / CrashReporter::kReportFile);
        EXPECT_NE(report.find("Crash report of Leapling"), std::string::npos) << report;
        EXPECT_NE(report.find(line), std::string::npos) << report;
        const std::string build = CrashReporter::ExecutableBuildId();
        EXPECT_NE(build, "unknown");
        EXPECT_NE(report.find("build: " + build), std::string::npos) << report;
        // At least a few frames of the stack, one per line after the heading.
        const size_t stack = report.find("stack:\n");
        ASSERT_NE(stack, std::string::npos) << report;
        EXPECT_GE(std::count(report.begin() + static_cast<long>(stack), report.end(), '\n'), 4) << report;

        // The next start says where the report is, once.
        std::vector<std::string> logs;
        {
            const CrashReporter next(folder.Path(), "Leapling", [&](const std::string& text) { logs.push_back(text); });
        }
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find((folder / CrashReporter::kPreviousReportFile).generic_string()), std::string::npos)
            << logs[0];
        EXPECT_EQ(test::ReadFile(folder / CrashReporter::kPreviousReportFile), report);
        EXPECT_FALSE(fs::exists(folder / CrashReporter::kReportFile));
        logs.clear();
        {
            const CrashReporter quiet(folder.Path(), "Leapling",
                                      [&](const std::string& text) { logs.push_back(text); });
        }
        EXPECT_TRUE(logs.empty());
    }
    // A run that ends normally leaves no report behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace leapling
