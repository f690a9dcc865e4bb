#pragma once

namespace leapling {

struct InputEvent;

// Sees everything Input is fed, in order: the recorder of the live game is one.
class InputListener {
public:
    virtual void OnInputEvent(const InputEvent& event) = 0;
    // A frame starts with this real time step; the events seen since the previous one belong to it.
    virtual void OnFrameStart(double realDeltaSeconds) = 0;

protected:
    ~InputListener() = default;
};

}  // namespace leapling
