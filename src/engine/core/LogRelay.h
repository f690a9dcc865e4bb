#pragma once

#include <string>
#include <vector>

namespace leapling {

class Engine;

// Carries log lines produced before the engine exists (the saved-state file is read first) into the engine's
// log once it does.
class LogRelay {
public:
    void operator()(const std::string& line);
    void Attach(Engine& engine);

private:
    Engine* engine_ = nullptr;
    std::vector<std::string> early_;
};

}  // namespace leapling
