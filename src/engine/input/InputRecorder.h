#pragma once

#include "engine/input/InputListener.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace leapling {

// Writes everything Input is fed, and every frame's real time step, as an input script: played back by the
// headless runner with the same seed it reproduces the run exactly. Attach it with Input::AddListener before the
// first frame. A file that cannot be written is a ContentError naming it.
class InputRecorder final : public InputListener {
public:
    InputRecorder(const std::filesystem::path& file, uint32_t seed);

    void OnInputEvent(const InputEvent& event) override;
    void OnFrameStart(double realDeltaSeconds) override;

private:
    void Write(const std::string& line);

    std::filesystem::path file_;
    std::ofstream out_;
    // The frame the events arriving now belong to.
    int64_t frame_ = 0;
};

}  // namespace leapling
