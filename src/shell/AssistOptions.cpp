/*
 * Reads the player's assists from the preferences and converts between a speed in percent and its
 * slider step through the index in kGameSpeeds, so step 0 is 50 % and step 5 is 100 %.
 */
#include "shell/AssistOptions.h"

#include "engine/save/PreferenceStore.h"
#include "shell/SavedState.h"

#include <algorithm>
#include <cmath>

namespace leapling {

AssistOptions AssistOptions::Load(PreferenceStore& prefs) {
    AssistOptions options;
    // Never written reads 0: full speed.
    const int percent = prefs.GetInt(SavedState::kAssistGameSpeed);
    if (std::find(kGameSpeeds.begin(), kGameSpeeds.end(), percent) != kGameSpeeds.end()) {
        options.gameSpeedPercent = percent;
    }
    options.forgivingJumps = prefs.GetInt(SavedState::kAssistForgivingJumps) == 1;
    options.invincibility = prefs.GetInt(SavedState::kAssistInvincibility) == 1;
    return options;
}

int AssistOptions::StepOfSpeed(int percent) {
    const auto found = std::find(kGameSpeeds.begin(), kGameSpeeds.end(), percent);
    // Full speed is the last step.
    const auto step = found == kGameSpeeds.end() ? kGameSpeeds.end() - 1 : found;
    return static_cast<int>(step - kGameSpeeds.begin());
}

int AssistOptions::SpeedOfStep(float step) {
    const float last = static_cast<float>(kGameSpeeds.size() - 1);
    // Step 2.4 rounds to 2 and gives 70 %, and 9 is clamped to 5 and gives 100 %. NaN would pass
    // through clamp into the index cast, so a step that is not finite takes full speed.
    const float clamped = std::isfinite(step) ? std::clamp(std::round(step), 0.0f, last) : last;
    return kGameSpeeds[static_cast<size_t>(clamped)];
}

}  // namespace leapling
