#pragma once

namespace leapling {

// Whether presenting really waits for the display. Some drivers take vertical sync and then do not wait (software
// OpenGL under a virtual X server does so at times, some drivers for a hidden window), and the game would draw
// hundreds of frames a second on every core. While vertical sync is on, the window hands it each frame's real
// length; once nearly every frame of a stretch comes far quicker than the display refreshes, vertical sync is taken
// as not holding and the window keeps the display's pace itself.
class VSyncWatch {
public:
    // One frame's real length, and the refresh rate the window holds the display to (its guess when the display
    // does not say); a rate of 0 or less judges nothing.
    void Observe(double frameSeconds, int refreshRate);
    bool Holding() const { return holding_; }
    // Vertical sync was switched or the window went to another display: it is trusted again.
    void Reset();

    // Frames judged together, and how many of them must be quick.
    static constexpr int kStretch = 120;
    static constexpr int kQuickNeeded = 108;

private:
    int frames_ = 0;
    int quick_ = 0;
    bool holding_ = true;
};

}  // namespace leapling
