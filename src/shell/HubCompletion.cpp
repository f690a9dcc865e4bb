// Level completion: the hub stops the clock, decides the level's three medals (finished, fast enough, all
// coins), keeps the best time and coin count, marks the level finished and reveals the finish-level menu over
// a few seconds of real time. In speedrun mode it stores nothing and hands over to the next level instead.

#include "shell/UserInterface.h"

#include "engine/core/Engine.h"
#include "engine/save/PreferenceStore.h"
#include "map/LEVELS_INFO.h"
#include "map/SceneNames.h"
#include "shell/BestRunStore.h"
#include "shell/FinishLevelMenuItem.h"
#include "shell/InterfaceWidgets.h"
#include "shell/SavedState.h"

namespace leapling {

using namespace InterfaceWidgets;

namespace {

constexpr const char* kVictoryTrack = "Helmet";
// Real seconds from a speedrun level's finish to its fade-out.
constexpr float kSpeedrunFadeOutDelay = 3.0f;

// Medal indexes of the finish-level menu.
constexpr size_t kFinishedMedal = 0;
constexpr size_t kTimeMedal = 1;
constexpr size_t kCoinsMedal = 2;

}  // namespace

void UserInterface::FinishLevel() {
    PlayMusic(kVictoryTrack);
    const LevelInfo& row = CurrentRow();
    if (speedrun) {
        if (currentSceneName == SceneNames::BossStage) {
            FinishSpeedrun();
        } else {
            countingTime = false;
        }
        nextSceneName = row.nextScene;
        CallFadeOut(kSpeedrunFadeOutDelay);
        return;
    }
    // The clock is read before it stops: the boss stage's second finish call of the same stomp finds the same
    // time and writes the same values again.
    if (watchingReplay) CheckReplayFinish();
    // With an assist the level is finished but earns no medal: the menu shows only the first row.
    const bool kept = KeepsRecords();
    completedTime = kept && currentTime <= row.goodTime;
    completedCoins = kept && currentCoinCount >= row.totalCoins;
    const int stars = 1 + (completedTime ? 1 : 0) + (completedCoins ? 1 : 0);
    PreferenceStore& prefs = GetEngine().GetPrefs();
    if (kept) SavedState::KeepBestCount(prefs, SavedState::StarsKey(currentSceneName), stars);
    // A replay that went astray shows no menu: it is reported once the replay ends.
    const bool astray = watchingReplay && !replayMatched_;
    if (currentSceneName != SceneNames::BossStage && !astray) StartRoutine(ActivateFinishLevelMenu());
    countingTime = false;
    UpdateRecord();
    UpdateCoinRecord();
    prefs.SetInt(SavedState::PassedKey(currentSceneName), 1);
}

void UserInterface::UpdateRecord() {
    if (!KeepsRecords()) return;
    PreferenceStore& prefs = GetEngine().GetPrefs();
    const std::string key = SavedState::RecordKey(currentSceneName);
    if (!SavedState::BeatsBestTime(prefs.GetFloat(key), currentTime)) return;
    if (prefs.InSandbox()) {
        // A watched replay keeps nothing, and leaves the best runs alone.
        prefs.SetFloat(key, currentTime);
    } else {
        // The record and the run that made it are kept as one.
        bestRuns_->KeepRecord(currentSceneName, currentTime, TakeVisitRun());
    }
    SetText(recordTimeText, FormatValueToTime(currentTime));
}

void UserInterface::UpdateCoinRecord() {
    if (!KeepsRecords()) return;
    SavedState::KeepBestCount(GetEngine().GetPrefs(), SavedState::CollectedCoinsKey(currentSceneName),
                              currentCoinCount);
}

Routine UserInterface::ActivateFinishLevelMenu() {
    const LevelInfo& row = CurrentRow();
    SetText(finishLevelMenuTimeText, FormatValueToTime(currentTime) + "/" + FormatValueToTime(row.goodTime));
    SetText(finishLevelMenuCoinsText, std::to_string(currentCoinCount) + "/" + std::to_string(row.totalCoins));
    for (const Ref<SceneObject>& medal : finishLevelMenuMedals) SetShown(medal, false);
    for (const Ref<FinishLevelMenuItem>& item : finishLevelMenuItems) {
        if (item) item->SetAllOff();
    }
    SetShown(finishLevelMenuMapButton, false);
    SetShown(finishLevelMenuWatchButton, false);
    // Real time throughout: the game stands still from the moment the goal is touched.
    co_await WaitRealSeconds{2.0};

    SetShown(finishLevelMenu, true);
    ShowCursor();
    co_await WaitRealSeconds{1.0};

    RevealMedal(kFinishedMedal);
    co_await WaitRealSeconds{1.0};
    if (completedTime) {
        RevealMedal(kTimeMedal);
        co_await WaitRealSeconds{1.0};
    }
    if (completedCoins) {
        RevealMedal(kCoinsMedal);
        co_await WaitRealSeconds{1.0};
    }
    SetShown(finishLevelMenuMapButton, true);
    SetShown(finishLevelMenuWatchButton, HasBestRun(currentSceneName));
}

void UserInterface::RevealMedal(size_t index) {
    if (index < finishLevelMenuItems.size() && finishLevelMenuItems[index]) finishLevelMenuItems[index]->SetAllOn();
    if (index < finishLevelMenuMedals.size()) SetShown(finishLevelMenuMedals[index], true);
}

void UserInterface::FinishSpeedrun() {
    countingTime = false;
    speedrun = false;
    SetShown(speedrunText, false);
    SaveSpeedrun();
}

void UserInterface::SaveSpeedrun() {
    if (!KeepsRecords()) return;
    SavedState::KeepBestTime(GetEngine().GetPrefs(), SavedState::kSpeedrunRecord, currentTime);
}

}  // namespace leapling
