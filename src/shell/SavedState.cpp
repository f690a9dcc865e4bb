/*
 * Builds the per-level preference keys and writes a result only when it improves on the stored
 * one. The Keep methods read, compare and then write, and their return value tells the caller
 * whether a new best was set.
 */
#include "shell/SavedState.h"

#include "engine/save/PreferenceStore.h"

namespace leapling {

std::string SavedState::RecordKey(std::string_view scene) { return "Record" + std::string(scene); }
std::string SavedState::CollectedCoinsKey(std::string_view scene) { return std::string(scene) + " Collected Coins"; }
std::string SavedState::DeathCountKey(std::string_view scene) { return std::string(scene) + " Death Count"; }
std::string SavedState::StarsKey(std::string_view scene) { return std::string(scene) + " Stars"; }
std::string SavedState::PassedKey(std::string_view scene) { return std::string(scene) + " Passed"; }

// With 0 stored, 42.5 is a record; with 42.5 stored, 42.5 again is not, because the comparison is
// strict.
bool SavedState::BeatsBestTime(float stored, float time) { return time < stored || stored == 0.0f; }

bool SavedState::KeepBestTime(PreferenceStore& prefs, const std::string& key, float time) {
    if (!BeatsBestTime(prefs.GetFloat(key), time)) return false;
    prefs.SetFloat(key, time);
    return true;
}

bool SavedState::KeepBestCount(PreferenceStore& prefs, const std::string& key, int count) {
    // A count of 0 is not written over a stored 0.
    if (count <= prefs.GetInt(key)) return false;
    prefs.SetInt(key, count);
    return true;
}

void SavedState::AddDeath(PreferenceStore& prefs, std::string_view scene) {
    const std::string key = DeathCountKey(scene);
    prefs.SetInt(key, prefs.GetInt(key) + 1);
}

}  // namespace leapling
