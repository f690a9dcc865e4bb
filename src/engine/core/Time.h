#pragma once

#include <cstdint>

namespace leapling {

// The clocks of the game. Game time is real time times the time scale, at most kMaximumDeltaTime per frame
// so a stall never floods the physics; real time runs on while the game is paused.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 0.3333f;

    // Scaled time step of the current frame.
    float DeltaTime() const { return deltaTime_; }
    // Real time step of the current frame.
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return kFixedDeltaTime; }
    // Scaled and real time since the start, including the current frame.
    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }
    // Index of the current frame: 0 during the first frame, and the number of frames run once they are over.
    int64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // A player's choice of how fast the whole game runs, from above 0 to 1: it multiplies the time scale, so the
    // game's own changes of the scale (a pause at 0, play at 1) keep their meaning and their checks.
    float GameSpeed() const { return gameSpeed_; }
    void SetGameSpeed(float speed) { gameSpeed_ = speed > 0.0f && speed < 1.0f ? speed : 1.0f; }

    // Whether a frame is running; between frames (before the first one) it is not.
    bool InFrame() const { return inFrame_; }

    // Called by the engine at the start and end of each frame.
    void BeginFrame(double realDeltaSeconds);
    void EndFrame() {
        ++frameCount_;
        inFrame_ = false;
    }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    int64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    float gameSpeed_ = 1.0f;
    bool inFrame_ = false;
};

}  // namespace leapling
