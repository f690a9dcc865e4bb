#pragma once

#include "engine/DeviceInfo.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace leapling {

// A command line the runner cannot use; the message says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The headless runner's command line:
//   --headless --scene NAME [--frames N | --seconds S] [--fps F] [--seed K] [--prefs FILE]
//   [--device desktop|handheld|console] [--lang en|pt] [--track OBJECT]... [--report FILE]
struct HeadlessOptions {
    std::string scene;
    int64_t frames = 1;
    double fps = 60.0;
    uint32_t seed = 0;
    std::string prefsFile;
    DeviceInfo device;
    std::vector<std::string> tracked;
    std::string reportFile;

    // `args` excludes the program name; throws UsageError.
    static HeadlessOptions Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

}  // namespace leapling
