#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/InputListener.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace leapling {

// Records what Input applies and every frame's real time step from a chosen frame, as the lines of an input
// script whose frame 0 is that frame: the game keeps the recording of a level visit this way and saves it when it
// wants to. Add it with Input::AddListener.
//
// What it keeps is bounded however long the game runs: outside a recording only the frame running now (so that
// a recording can begin with it), and a recording at most `limitBytes` of script text (about 33 bytes a frame
// plus the events), past which it drops what it kept and is no longer complete.
class InputCapture final : public InputListener {
public:
    static constexpr std::size_t kDefaultLimitBytes = std::size_t{32} << 20;

    explicit InputCapture(std::size_t limitBytes = kDefaultLimitBytes);

    void OnInputEvent(const InputEvent& event) override;
    void OnFrameStart(double realDeltaSeconds) override;

    // Called during a frame: starts a new recording whose frame 0 is this frame (its events and time step).
    void Restart();
    // Ends the recording and lets go of what it kept.
    void Stop();
    // A recording is running and holds every line since its frame 0.
    bool Complete() const { return recording_; }
    // The recorded lines (events and time steps) from frame 0 up to the current frame, without a header; empty
    // when no recording is complete.
    const std::string& ScriptLines() const { return text_; }
    // Lines it holds, the running frame's and the recording's: what the bound is about.
    std::size_t KeptLines() const;

private:
    struct Line {
        int64_t frame = 0;
        bool isEvent = false;
        InputEvent event;
        double step = 0.0;
    };

    void Append(const Line& line);

    std::size_t limitBytes_;
    bool recording_ = false;
    // The lines of the frame running now, which a recording starting during it begins with.
    std::vector<Line> recent_;
    std::string text_;
    // The frame the events arriving now belong to.
    int64_t frame_ = 0;
    int64_t origin_ = 0;
};

}  // namespace leapling
