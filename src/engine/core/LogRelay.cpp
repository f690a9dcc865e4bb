/*
 * Lines go straight to the attached engine's log, or wait in arrival order until Attach replays
 * and clears them.
 */
#include "engine/core/LogRelay.h"

#include "engine/core/Engine.h"

namespace leapling {

void LogRelay::operator()(const std::string& line) {
    if (engine_ != nullptr) {
        engine_->Log(line);
    } else {
        early_.push_back(line);
    }
}

void LogRelay::Attach(Engine& engine) {
    engine_ = &engine;
    for (const std::string& line : early_) engine.Log(line);
    early_.clear();
}

}  // namespace leapling
