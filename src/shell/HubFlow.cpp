// The hub's scene flow: every change of scene goes through here, as a rule behind the full-screen transition.
// The hub fires a fade-out; once the picture covers the screen, the animation's end event calls back and the hub
// decides and loads the next scene, whose set-up fires the fade-in. A death has a fade-out of its own, whose end
// reloads the level or, with the lives used up, returns to the world map.

#include "shell/UserInterface.h"

#include "engine/animation/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/save/PreferenceStore.h"
#include "map/LEVELS_INFO.h"
#include "map/MapCharacter.h"
#include "map/SceneNames.h"
#include "shell/GameModes.h"
#include "shell/InterfaceWidgets.h"
#include "shell/SavedState.h"

namespace leapling {

using namespace InterfaceWidgets;

namespace {

// The transition animator's triggers.
constexpr const char* kFadeIn = "FadeIn";
constexpr const char* kFadeOut = "FadeOut";
constexpr const char* kDeathFadeOut = "DeathFadeOut";

}  // namespace

void UserInterface::LoadScene(const std::string& sceneName) {
    if (sceneName.empty()) return;
    if (!GetEngine().GetContent().HasScene(sceneName)) {
        // A level the catalogue names but the install lacks ends the way on the map (a speedrun ends there too)
        // instead of stopping the game.
        GetEngine().Log("scene '" + sceneName + "' is missing from the game's content: going to the map");
        CancelSpeedrun();
        if (sceneName != SceneNames::Map) LoadScene(std::string(SceneNames::Map));
        return;
    }
    // Another scene starts from rest, so a level's first frame is the same however it was reached: its best run
    // replays exactly. A reload of the same level keeps what is held.
    if (sceneName != currentSceneName) GetEngine().StartFromRestAtSceneLoad();
    GetEngine().GetScenes().LoadScene(sceneName);
}

void UserInterface::LoadNextScene() {
    if (currentSceneName == SceneNames::MainMenu) {
        SetShown(mainMenuBG, false);
        LoadScene(std::string(SceneNames::SkinSelection));
    } else if (currentSceneName == SceneNames::SkinSelection) {
        if (selectedMode == GameModes::Story) {
            LoadScene(std::string(SceneNames::Map));
        } else if (selectedMode == GameModes::Speedrun) {
            LoadScene(std::string(SceneNames::Level1));
            SetShown(backButton, false);
            speedrun = true;
        }
    } else if (currentSceneName == SceneNames::BossStage) {
        LoadScene(std::string(SceneNames::FinalScene));
        // Named at once, so the closing scene's own set-up keeps the counters of the run.
        currentSceneName = SceneNames::FinalScene;
        SetGroupShown(deathCountText, false);
        SetGroupShown(coinText, false);
        SetGroupShown(timeText, false);
        SetGroupShown(recordTimeText, false);
        SetText(levelNameText, "");
        SetShown(pauseButton, false);
        SetShown(heartContainer, false);
    } else if (currentSceneName == SceneNames::FinalScene) {
        LoadScene(std::string(SceneNames::MainMenu));
        currentSceneName = SceneNames::MainMenu;
        SetShown(mainMenuBG, true);
        SetShown(mainMenuTexts, true);
        pressedStart = false;  // the title screen waits for a key again
        // The closing scene is still the active one, so this sets the hub up for it once more; the main menu's
        // own set-up follows when it starts.
        SceneSetup();
    } else if (currentSceneName == SceneNames::Map) {
        LoadScene(nextSceneName);
    } else if (!speedrun) {
        LoadScene(std::string(SceneNames::Map));
    } else {
        // The speedrun plays the catalogue in row order, whatever a level names as its follower.
        LoadScene(LEVELS_INFO::GetNextLevelName(currentSceneName));
    }
}

void UserInterface::LoadPreviousScene() {
    if (previousSceneName == SceneNames::MainMenu &&
        GetEngine().GetScenes().ActiveSceneName() != SceneNames::MainMenu) {
        SetShown(mainMenuBG, true);
        SetShown(mainMenuTexts, true);
        pressedStart = false;
    }
    LoadScene(previousSceneName);
    previousSceneName.clear();
}

void UserInterface::RestartScene() {
    LoadScene(currentSceneName);
    CallFadeIn();
}

void UserInterface::RestartSceneFromTransition() {
    if (currentLives > 0) {
        RestartScene();
        return;
    }
    // The last life is gone: back to the map, in story mode. The level is still the active scene, so the set-up
    // run here sees it and would note it as the last level played; the value from before is put back, so after
    // a speedrun the map character still starts on the last level entered in story mode.
    LoadScene(std::string(SceneNames::Map));
    speedrun = false;
    selectedMode = GameModes::Story;
    PreferenceStore& prefs = GetEngine().GetPrefs();
    const std::string lastPlayed = prefs.GetString(SavedState::kLastPlayedLevel);
    SceneSetup();
    prefs.SetString(SavedState::kLastPlayedLevel, lastPlayed);
}

void UserInterface::CallFadeIn() {
    if (transitionAnimator) transitionAnimator->SetTrigger(kFadeIn);
}

bool UserInterface::FadeOutRefused() const {
    // In the main menu a mode button fires the fade-out before it stores its mode; anything after that would
    // start a second one.
    return !selectedMode.empty() && GetEngine().GetScenes().ActiveSceneName() == SceneNames::MainMenu;
}

void UserInterface::CallFadeOut() {
    if (FadeOutRefused()) return;
    if (transitionAnimator) transitionAnimator->SetTrigger(kFadeOut);
    canPause = false;
}

void UserInterface::CallFadeOut(float delay) {
    if (FadeOutRefused()) return;
    StartRoutine(DelayedFadeOut(delay));
    canPause = false;
}

Routine UserInterface::DelayedFadeOut(float delay) {
    // A delayed fade-out belongs to the scene that asked for it. The boss stage in speedrun mode asks twice,
    // 2 and 3 seconds after the final stomp; once the first has led to the closing scene, the second would fade
    // that scene out at once and skip it, so it is dropped.
    const std::string requestedIn = GetEngine().GetScenes().ActiveSceneName();
    co_await WaitRealSeconds{delay};
    if (GetEngine().GetScenes().ActiveSceneName() == requestedIn && transitionAnimator) {
        transitionAnimator->SetTrigger(kFadeOut);
    }
}

void UserInterface::CallDeathFadeOut() {
    if (transitionAnimator) transitionAnimator->SetTrigger(kDeathFadeOut);
    canPause = false;
    --currentLives;
    UpdateHearts();
}

void UserInterface::SetNextSceneName(const std::string& name) { nextSceneName = name; }

void UserInterface::SetPreviousSceneName(const std::string& name) { previousSceneName = name; }

void UserInterface::SetSelectedMode(const std::string& mode) { selectedMode = mode; }

void UserInterface::CallMapCharacterEnterLevel() {
    if (MapCharacter::instance) MapCharacter::instance->EnterLevel();
}

}  // namespace leapling
