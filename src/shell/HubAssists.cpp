// The assists the hub applies and keeps in the saved state: the game speed, forgiving jumps and invincibility. A
// visit (or a speedrun) that has had any of them on keeps no record, medal, best run or speedrun time; finishing
// still marks the level finished, so the map opens on.

#include "shell/UserInterface.h"

#include "engine/core/Engine.h"
#include "engine/save/PreferenceStore.h"
#include "shell/SavedState.h"

namespace leapling {

namespace {

// Written only when the value changes, so a menu setting its widgets writes nothing.
void StoreFlag(PreferenceStore& prefs, const char* key, bool& current, bool on) {
    if (current == on) return;
    current = on;
    prefs.SetInt(key, on ? 1 : 0);
}

}  // namespace

void UserInterface::SetGameSpeed(float step) {
    const int percent = AssistOptions::SpeedOfStep(step);
    if (percent == assists_.gameSpeedPercent) return;
    assists_.gameSpeedPercent = percent;
    GetEngine().GetPrefs().SetInt(SavedState::kAssistGameSpeed, percent);
    ApplyGameSpeed();
    NoteAssists();
}

void UserInterface::SetForgivingJumps(bool on) {
    StoreFlag(GetEngine().GetPrefs(), SavedState::kAssistForgivingJumps, assists_.forgivingJumps, on);
    NoteAssists();
}

void UserInterface::SetInvincibility(bool on) {
    StoreFlag(GetEngine().GetPrefs(), SavedState::kAssistInvincibility, assists_.invincibility, on);
    NoteAssists();
}

void UserInterface::ApplyGameSpeed() {
    // It multiplies the time scale, which pauses, the goal and the scene set-ups keep setting as before.
    GetEngine().GetTime().SetGameSpeed(watchingReplay ? 1.0f : assists_.GameSpeed());
}

void UserInterface::NoteAssists() { assistedRun_ = assistedRun_ || assists_.Any(); }

}  // namespace leapling
