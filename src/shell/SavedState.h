#pragma once

#include <string>
#include <string_view>

namespace leapling {

class PreferenceStore;

// Every key the game keeps in the preference store, and the two keep-the-best rules. Per-level keys join the
// level's scene name and a suffix with no separator of their own ("RecordLevel1", "Level1 Death Count").
class SavedState {
public:
    // Per level.
    static std::string RecordKey(std::string_view scene);          // float: best time, 0 = none
    static std::string CollectedCoinsKey(std::string_view scene);  // int: most coins in one finished run
    static std::string DeathCountKey(std::string_view scene);      // int: deaths over all runs
    static std::string StarsKey(std::string_view scene);           // int: best medal count, 0 = never finished
    static std::string PassedKey(std::string_view scene);          // int: 1 once finished

    // Whole game.
    static constexpr const char* kSpeedrunRecord = "SpeedrunRecord";                  // float
    static constexpr const char* kLastPlayedLevel = "LastPlayedLevel";                // string
    static constexpr const char* kSkinName = "skinName";                              // string
    static constexpr const char* kPlayedBefore = "PlayedBefore";                      // int
    static constexpr const char* kSoundOff = "SoundOff";                              // int
    static constexpr const char* kVibrationOff = "VibrationOff";                      // int
    static constexpr const char* kParticlesOff = "ParticlesOff";                      // int
    static constexpr const char* kCameraZoom = "CameraZoom";                          // float
    static constexpr const char* kChangedLightResolution = "ChangedLightResolution";  // int
    static constexpr const char* kLightResolution = "LightResolution";                // int
    static constexpr const char* kChangedTargetFramerate = "ChangedTargetFramerate";  // int
    static constexpr const char* kTargetFramerate = "TargetFramerate";                // int
    static constexpr const char* kAutoGraphicsIsOff = "AutoGraphicsIsOff";            // int
    static constexpr const char* kGhostOff = "GhostOff";                              // int: 1 = no best-run ghost
    // Assists, never written until the player changes one; with any on a run keeps no record.
    static constexpr const char* kAssistGameSpeed = "AssistGameSpeed";            // int: percent, 0 = 100
    static constexpr const char* kAssistForgivingJumps = "AssistForgivingJumps";  // int: 1 = on
    static constexpr const char* kAssistInvincibility = "AssistInvincibility";    // int: 1 = on
    // The player's own control bindings as JSON text ("" = the project's); see ControlBindings.
    static constexpr const char* kControlBindings = "ControlBindings";  // string

    // Best time: a stored 0 counts as no record, so any time replaces it.
    static bool BeatsBestTime(float stored, float time);
    // Writes `time` when it beats the stored one. Returns whether it wrote.
    static bool KeepBestTime(PreferenceStore& prefs, const std::string& key, float time);
    // Best count: only a greater count is written. Returns whether it wrote.
    static bool KeepBestCount(PreferenceStore& prefs, const std::string& key, int count);
    // Death counter: read, add one, write back.
    static void AddDeath(PreferenceStore& prefs, std::string_view scene);
};

}  // namespace leapling
