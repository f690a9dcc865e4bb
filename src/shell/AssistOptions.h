#pragma once

#include <array>

namespace leapling {

class PreferenceStore;

// The player's assists, each off by default: a slower game, forgiving jumps (a short grace after running off a
// ledge or leaving a wall, and a ledge's corner counts as ground) and invincibility (only falling out of the level
// still kills). A run played with any of them on keeps no record.
class AssistOptions {
public:
    // The game speeds offered, in percent, from the settings slider's first step to its last.
    static constexpr std::array<int, 6> kGameSpeeds{50, 60, 70, 80, 90, 100};

    int gameSpeedPercent = 100;
    bool forgivingJumps = false;
    bool invincibility = false;

    // The stored choices; a speed the game does not offer reads as 100 %.
    static AssistOptions Load(PreferenceStore& prefs);

    bool Any() const { return gameSpeedPercent != 100 || forgivingJumps || invincibility; }
    float GameSpeed() const { return static_cast<float>(gameSpeedPercent) / 100.0f; }
    // The slider's step of a speed, and the speed of a step (clamped to the steps there are).
    static int StepOfSpeed(int percent);
    static int SpeedOfStep(float step);
};

}  // namespace leapling
