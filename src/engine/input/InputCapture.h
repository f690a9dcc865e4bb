#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/InputListener.h"

#include <cstdint>
#include <string>
#include <vector>

namespace leapling {

// Keeps in memory what Input applies and every frame's real time step since a chosen frame, and writes it as an
// input script whose frame 0 is that frame: the game keeps the recording of a level visit this way and saves it
// when it wants to. Add it with Input::AddListener.
class InputCapture final : public InputListener {
public:
    void OnInputEvent(const InputEvent& event) override;
    void OnFrameStart(double realDeltaSeconds) override;

    // Called during a frame: forgets everything before it, so this frame (its events and time step) becomes
    // frame 0.
    void Restart();
    // The script lines (events and time steps) from frame 0 up to the current frame, without a header.
    std::string ScriptLines() const;

private:
    struct Line {
        int64_t frame = 0;
        bool isEvent = false;
        InputEvent event;
        double step = 0.0;
    };

    std::vector<Line> lines_;
    // The frame the events arriving now belong to.
    int64_t frame_ = 0;
    int64_t origin_ = 0;
};

}  // namespace leapling
