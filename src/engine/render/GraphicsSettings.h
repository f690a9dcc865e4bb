#pragma once

#include <algorithm>

namespace leapling {

// How the game wants frames drawn, and what the window back end measured. The game's settings menu sets the
// quality preset, vertical sync and target frame rate; the window back end applies them (limiting the frame rate
// itself when vertical sync is off) and fills in the display's refresh rate and the real length of each frame.
class GraphicsSettings {
public:
    // An index into the project's quality presets; kept within them when drawing.
    int QualityLevel() const { return qualityLevel_; }
    void SetQualityLevel(int level) {
        if (!qualityFixed_) qualityLevel_ = std::max(level, 0);
    }

    bool VSync() const { return vsync_; }
    void SetVSync(bool on) {
        if (!frameRateFixed_) vsync_ = on;
    }
    // Frames per second when vertical sync is off; 0 runs unlimited.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) {
        if (!frameRateFixed_) targetFrameRate_ = std::max(fps, 0);
    }

    // Measuring runs (the window's --quality N and --fps N) hold a preset, or vertical sync off and a frame rate,
    // for the whole run: the settings menu and its automatic adjustment no longer change them.
    void FixQualityLevel(int level) {
        SetQualityLevel(level);
        qualityFixed_ = true;
    }
    void FixFrameRate(int fps) {
        SetVSync(false);
        SetTargetFrameRate(fps);
        frameRateFixed_ = true;
    }

    // Filled in by the window back end; 0 when unknown (headless).
    int RefreshRate() const { return refreshRate_; }
    void SetRefreshRate(int hz) { refreshRate_ = hz; }
    double FrameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

private:
    int qualityLevel_ = 3;
    bool qualityFixed_ = false;
    bool frameRateFixed_ = false;
    bool vsync_ = true;
    int targetFrameRate_ = 60;
    int refreshRate_ = 0;
    double frameSeconds_ = 0.0;
};

}  // namespace leapling
