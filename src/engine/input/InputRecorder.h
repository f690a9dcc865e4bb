#pragma once

#include "engine/input/InputListener.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace leapling {

// Writes everything Input is fed, and every frame's real time step, as an input script: played back by the
// headless runner with the same seed it reproduces the run exactly. Attach it with Input::AddListener before the
// first frame. A file that cannot be opened is a ContentError naming it; a write that fails later (a full disk)
// is logged once and the recording stops there, while the game goes on.
class InputRecorder final : public InputListener {
public:
    using LogSink = std::function<void(const std::string&)>;

    InputRecorder(const std::filesystem::path& file, uint32_t seed, LogSink log = nullptr);

    void OnInputEvent(const InputEvent& event) override;
    void OnFrameStart(double realDeltaSeconds) override;

    // False once a write failed.
    bool Recording() const { return recording_; }

private:
    void Write(const std::string& line);
    void Flush();
    void GiveUp();

    std::filesystem::path file_;
    std::ofstream out_;
    LogSink log_;
    bool recording_ = true;
    // The frame the events arriving now belong to.
    int64_t frame_ = 0;
};

}  // namespace leapling
