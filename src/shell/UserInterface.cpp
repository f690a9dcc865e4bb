/*
 * Runs the hub that stays in charge from scene to scene: it prepares each scene's interface, keeps
 * the run's clock, coins, deaths and lives, and opens the title menu. OnCreate loads the saved
 * settings and connects input and menu sounds, then OnStart sets up the first scene. SceneSetup
 * compares the active scene with currentSceneName to tell a new visit from a repeated set-up, and
 * takes what to show from that scene's catalogue row. OnFrame then advances the clock, ghost,
 * replay and pause handling. The speedrun flag changes which counters survive a scene change.
 */
#include "shell/UserInterface.h"

#include "audio/AudioManager.h"
#include "audio/MusicManager.h"

#include "camera/CameraBehaviour.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputCapture.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "map/LEVELS_INFO.h"
#include "map/MapLevelInfoManager.h"
#include "map/SceneNames.h"
#include "shell/BestRunStore.h"
#include "shell/FinishLevelMenuItem.h"
#include "shell/InterfaceWidgets.h"
#include "shell/SavedState.h"
#include "shell/Translation.h"

#include <algorithm>

namespace leapling {

using namespace InterfaceWidgets;

namespace {

// Lives are refilled when the hub enters a different scene; setting up the same scene again does
// not refill them.
constexpr int kLivesPerVisit = 10;
// The sound player's menu sounds: a focus move (or a slider's step) and a press.
constexpr const char* kFocusMoveSound = "UiMove";
// Played for every kind of feedback other than a focus move.
constexpr const char* kPressSound = "UiConfirm";

// What opens the title screen's menu: any key or button going down, the mouse's and a finger on a touch screen
// included (a phone has no keys).
bool AnyPressDown(const Input& input) {
    if (input.AnyKeyDown()) return true;
    // Buttons 0 to 2 are the left, right and middle ones.
    for (int button = 0; button < 3; ++button) {
        if (input.MouseButtonDown(button)) return true;
    }
    const std::vector<Touch>& touches = input.Touches();
    // Only a touch that began this frame counts, so a finger already resting on the screen does
    // not open the menu.
    return std::any_of(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

}  // namespace

void UserInterface::Reflect(TypeBuilder<UserInterface>& type) {
    type.SingleInstance();
    // The strings are the registered names and are independent of the C++ identifiers, so a member
    // can be renamed here while its registered name stays. CallFadeOut is overloaded, and the cast
    // further down selects the version without arguments.
    type.Field("transitionAnimator", &UserInterface::transitionAnimator)
        .Field("timeText", &UserInterface::timeText)
        .Field("recordTimeText", &UserInterface::recordTimeText)
        .Field("coinText", &UserInterface::coinText)
        .Field("deathCountText", &UserInterface::deathCountText)
        .Field("levelNameText", &UserInterface::levelNameText)
        .Field("touchControls", &UserInterface::touchControls)
        .Field("mapTouchControls", &UserInterface::mapTouchControls)
        .Field("touchJoystick", &UserInterface::touchJoystick)
        .Field("resumeButton", &UserInterface::resumeButton)
        .Field("pauseMenu", &UserInterface::pauseMenu)
        .Field("pauseButton", &UserInterface::pauseButton)
        .Field("mapSettingsButton", &UserInterface::mapSettingsButton)
        .Field("backButton", &UserInterface::backButton)
        .Field("mainMenuBG", &UserInterface::mainMenuBG)
        .Field("mainMenuTexts", &UserInterface::mainMenuTexts)
        .Field("mainMenu", &UserInterface::mainMenu)
        .Field("mainMenuFirstButton", &UserInterface::mainMenuFirstButton)
        .Field("mainMenuOptionsButton", &UserInterface::mainMenuOptionsButton)
        .Field("mainMenuExitButton", &UserInterface::mainMenuExitButton)
        .Field("heartContainer", &UserInterface::heartContainer)
        .Field("hearts", &UserInterface::hearts)
        .Field("speedrunText", &UserInterface::speedrunText)
        .Field("topRightUI", &UserInterface::topRightUI)
        .Field("playerIDText", &UserInterface::playerIDText)
        .Field("finishLevelMenu", &UserInterface::finishLevelMenu)
        .Field("finishLevelMenuMedals", &UserInterface::finishLevelMenuMedals)
        .Field("finishLevelMenuItems", &UserInterface::finishLevelMenuItems)
        .Field("finishLevelMenuMapButton", &UserInterface::finishLevelMenuMapButton)
        .Field("finishLevelMenuTimeText", &UserInterface::finishLevelMenuTimeText)
        .Field("finishLevelMenuCoinsText", &UserInterface::finishLevelMenuCoinsText)
        .Field("finishLevelMenuWatchButton", &UserInterface::finishLevelMenuWatchButton)
        .Field("replayMessageText", &UserInterface::replayMessageText)
        .Field("replayMark", &UserInterface::replayMark)
        .Field("ghostPrefab", &UserInterface::ghostPrefab)
        .Field("autoGraphicsToggle", &UserInterface::autoGraphicsToggle)
        .Field("cameraZoomSlider", &UserInterface::cameraZoomSlider)
        .Field("lightResolutionSlider", &UserInterface::lightResolutionSlider)
        .Field("targetFramerateSlider", &UserInterface::targetFramerateSlider)
        .Field("targetFramerateText", &UserInterface::targetFramerateText)
        .Field("particlesToggle", &UserInterface::particlesToggle)
        .Field("ghostToggle", &UserInterface::ghostToggle)
        .Field("soundOffIcon", &UserInterface::soundOffIcon)
        .Field("soundOnIcon", &UserInterface::soundOnIcon)
        .Field("vibrationOnIcon", &UserInterface::vibrationOnIcon)
        .Field("vibrationOffIcon", &UserInterface::vibrationOffIcon)
        .Field("soundImages", &UserInterface::soundImages)
        .Field("vibrationImages", &UserInterface::vibrationImages)
        .Field("pipelineAssets", &UserInterface::pipelineAssets)
        .Field("autoAdjustGraphics", &UserInterface::autoAdjustGraphics)
        .Field("speedrun", &UserInterface::speedrun)
        .State("cameraAnimator", &UserInterface::cameraAnimator)
        .State("currentSceneName", &UserInterface::currentSceneName)
        .State("countingTime", &UserInterface::countingTime)
        .State("currentTime", &UserInterface::currentTime)
        .State("currentCoinCount", &UserInterface::currentCoinCount)
        .State("currentDeathCount", &UserInterface::currentDeathCount)
        .State("currentLives", &UserInterface::currentLives)
        .State("vibration", &UserInterface::vibration)
        .State("particles", &UserInterface::particles)
        .State("canPause", &UserInterface::canPause)
        .State("pressedStart", &UserInterface::pressedStart)
        .State("nextSceneName", &UserInterface::nextSceneName)
        .State("previousSceneName", &UserInterface::previousSceneName)
        .State("selectedMode", &UserInterface::selectedMode)
        .State("completedTime", &UserInterface::completedTime)
        .State("completedCoins", &UserInterface::completedCoins)
        .State("watchingReplay", &UserInterface::watchingReplay)
        .State("ghost", &UserInterface::ghost)
        .Method("SceneSetup", &UserInterface::SceneSetup)
        .Method("AddCoin", &UserInterface::AddCoin)
        .Method("AddDeathCount", &UserInterface::AddDeathCount)
        .Method("UpdateHearts", &UserInterface::UpdateHearts)
        .Method("TriggerCameraShake", &UserInterface::TriggerCameraShake)
        .Method("CallVibration", &UserInterface::CallVibration)
        .Method("SetTimeScale", &UserInterface::SetTimeScale)
        .Method("ExitGame", &UserInterface::ExitGame)
        .Method("SetParticles", &UserInterface::SetParticles)
        .Method("SetCameraZoom", &UserInterface::SetCameraZoom)
        .Method("LoadScene", &UserInterface::LoadScene)
        .Method("LoadNextScene", &UserInterface::LoadNextScene)
        .Method("LoadPreviousScene", &UserInterface::LoadPreviousScene)
        .Method("RestartScene", &UserInterface::RestartScene)
        .Method("RestartSceneFromTransition", &UserInterface::RestartSceneFromTransition)
        .Method("CallFadeIn", &UserInterface::CallFadeIn)
        // Controls fade out at once; the delayed fade-out is called from code.
        .Method("CallFadeOut", static_cast<void (UserInterface::*)()>(&UserInterface::CallFadeOut))
        .Method("CallDeathFadeOut", &UserInterface::CallDeathFadeOut)
        .Method("SetNextSceneName", &UserInterface::SetNextSceneName)
        .Method("SetPreviousSceneName", &UserInterface::SetPreviousSceneName)
        .Method("SetSelectedMode", &UserInterface::SetSelectedMode)
        .Method("CallMapCharacterEnterLevel", &UserInterface::CallMapCharacterEnterLevel)
        .Method("FinishLevel", &UserInterface::FinishLevel)
        .Method("UpdateRecord", &UserInterface::UpdateRecord)
        .Method("UpdateCoinRecord", &UserInterface::UpdateCoinRecord)
        .Method("FinishSpeedrun", &UserInterface::FinishSpeedrun)
        .Method("SaveSpeedrun", &UserInterface::SaveSpeedrun)
        .Method("WatchBestRun", &UserInterface::WatchBestRun)
        .Method("SetGhost", &UserInterface::SetGhost)
        .Method("SwitchPause", &UserInterface::SwitchPause)
        .Method("StartSpeedrun", &UserInterface::StartSpeedrun)
        .Method("PauseSpeedrun", &UserInterface::PauseSpeedrun)
        .Method("ResumeSpeedrun", &UserInterface::ResumeSpeedrun)
        .Method("CancelSpeedrun", &UserInterface::CancelSpeedrun)
        .Method("SwitchSound", &UserInterface::SwitchSound)
        .Method("SwitchVibration", &UserInterface::SwitchVibration)
        .Method("SetLightResolution", &UserInterface::SetLightResolution)
        .Method("SetTargetFramerate", &UserInterface::SetTargetFramerate)
        .Method("SetAutoAdjustGraphics", &UserInterface::SetAutoAdjustGraphics)
        .Method("ResetDefaultSettings", &UserInterface::ResetDefaultSettings)
        .Method("ShowCursor", &UserInterface::ShowCursor)
        .Method("HideCursor", &UserInterface::HideCursor)
        .Method("EnableJoystick", &UserInterface::EnableJoystick)
        .Method("DisableJoystick", &UserInterface::DisableJoystick)
        .Method("RefreshTopRightUI", &UserInterface::RefreshTopRightUI);
}

void UserInterface::OnCreate() {
    // A second hub stops here, before it can add a listener or apply settings again.
    if (!ClaimSingleInstance(instance)) return;
    Engine& engine = GetEngine();
    PreferenceStore& prefs = engine.GetPrefs();
    bestRuns_ = std::make_unique<BestRunStore>(prefs, [&engine](const std::string& line) { engine.Log(line); });
    // The input receives only a plain pointer, while visitCapture_ owns the object, so the capture
    // has to outlive its registration as a listener.
    visitCapture_ = std::make_unique<InputCapture>();
    engine.GetInput().AddListener(visitCapture_.get());
    // Stored as "off", like the other switches: a saved 0 means the ghost is shown.
    ghost = prefs.GetInt(SavedState::kGhostOff) == 0;
    if (ghostToggle) ghostToggle->SetIsOn(ghost);
    // Has to run before OnStart, because SceneSetup takes the camera zoom from the slider that is
    // filled here.
    ApplySavedSettings();
    // The sound player is looked up at each event rather than captured, so feedback is silent
    // while there is none and works once there is.
    engine.GetUi().SetFeedback([](UiFeedback feedback) {
        if (!AudioManager::instance) return;
        AudioManager::instance->PlaySound(feedback == UiFeedback::Move ? kFocusMoveSound : kPressSound);
    });
    // The interface keeps the title art hidden so that a development scene started first is not covered; a game
    // that starts on the title screen shows it, waiting for a key.
    if (GetEngine().GetScenes().ActiveSceneName() == SceneNames::MainMenu) {
        SetShown(mainMenuBG, true);
        SetShown(mainMenuTexts, true);
    }
}

void UserInterface::OnStart() { SceneSetup(); }

// Returns the catalogue row of currentSceneName, or a shared blank row, so callers need no check.
// The name must be up to date first: SceneSetup assigns it before asking.
const LevelInfo& UserInterface::CurrentRow() const {
    if (const LevelInfo* row = LEVELS_INFO::Get(currentSceneName)) return *row;
    // Every scene the player can reach has a row. Development scenes (the gallery, test courses) have none and
    // are set up like a menu without a title or music.
    static const LevelInfo unlisted("", "", 0, 0.0f, "", false, "");
    return unlisted;
}

bool UserInterface::InGameplayLevel() const { return CurrentRow().gameplayLevel; }

// Brings the whole interface in line with the active scene. It may run more than once for the same
// scene, so what belongs to a visit is reset only when the scene's name has changed.
void UserInterface::SceneSetup() {
    Engine& engine = GetEngine();
    PreferenceStore& prefs = engine.GetPrefs();
    const std::string& activeScene = engine.GetScenes().ActiveSceneName();

    // Reset on every set-up, a repeated one included: coins start at zero, a time scale left from
    // before is undone and pausing is allowed again.
    currentCoinCount = 0;
    engine.GetTime().SetTimeScale(1.0f);
    canPause = true;
    if (currentSceneName != activeScene) {
        currentSceneName = activeScene;
        // A speedrun spans several scenes, so its clock and death count carry over. Outside one,
        // each newly entered scene starts both from zero.
        if (!speedrun) {
            currentDeathCount = 0;
            currentTime = 0.0f;
        }
        currentLives = kLivesPerVisit;
        // Needs the new currentSceneName, because CurrentRow looks the row up by it.
        BeginVisit(CurrentRow().gameplayLevel);
    }
    const LevelInfo& row = CurrentRow();
    const bool gameplay = row.gameplayLevel;
    if (gameplay) SpawnGhost();
    // While a replay is being watched its message stays visible across the set-up.
    if (replayMessageText && !watchingReplay) replayMessageText->GetObject().SetActive(false);

    if (currentSceneName == SceneNames::MainMenu) {
        // Returning to the title screen drops the mode chosen earlier.
        selectedMode.clear();
        MakeInteractable(mainMenuOptionsButton);
        MakeInteractable(mainMenuExitButton);
    }
    // Outside a speedrun a level leads back to the map. In a speedrun the next scene set earlier
    // is left untouched.
    if (!speedrun && gameplay) nextSceneName = SceneNames::Map;
    if (currentSceneName == SceneNames::SkinSelection) {
        previousSceneName = SceneNames::MainMenu;
        SetShown(backButton, true);
    }
    // Cleared first so that a scene without a camera does not keep a pointer to the previous
    // scene's animator.
    cameraAnimator = nullptr;
    if (CameraBehaviour::instance) {
        cameraAnimator = CameraBehaviour::instance->GetObject().GetComponentInChildren<Animator>();
    }
    PlayMusic(row.songName);
    // Provisional: the labels below use it as "this is a level", and a speedrun turns it on for
    // all scenes afterwards.
    countingTime = gameplay;
    // A speedrun is measured against one record for the whole game, a normal visit against the
    // level's own, such as "RecordLevel1".
    const float record = speedrun ? prefs.GetFloat(SavedState::kSpeedrunRecord)
                                  : prefs.GetFloat(SavedState::RecordKey(currentSceneName));
    SetText(recordTimeText, FormatValueToTime(record));
    ShowCoinCount();
    ShowDeathCount();
    // Only the displayed title is translated; lookups and saved keys go on using the scene name.
    SetText(levelNameText, Translation::CatalogueTitle(row.displayName, engine.GetDevice().language));
    // A speedrun passes through levels without changing which one is remembered as last played.
    if (gameplay && !speedrun) {
        prefs.SetString(SavedState::kLastPlayedLevel, currentSceneName);
        engine.Log("Saved LastPlayedLevel: " + prefs.GetString(SavedState::kLastPlayedLevel));
    }
    const bool handheld = engine.GetDevice().kind == DeviceKind::Handheld;
    SetShown(touchControls, handheld && gameplay);
    SetGroupShown(recordTimeText, countingTime);
    SetGroupShown(timeText, countingTime);
    // Coins are hidden in a speedrun and in levels that have none to collect.
    SetGroupShown(coinText, gameplay && !speedrun && row.totalCoins > 0);
    SetGroupShown(deathCountText, gameplay);
    SetShown(speedrunText, speedrun);
    CallFadeIn();
    // Must follow the visibility calls above. On the map during a speedrun, countingTime is still
    // false there, so the time and record labels are hidden, and only then does the clock start to
    // count.
    if (speedrun) countingTime = true;
    if (MapLevelInfoManager::instance) MapLevelInfoManager::instance->DisableUI();
    SetShown(pauseButton, gameplay);
    // Hands the slider's value to this scene's camera, since a change made on the map or the title
    // screen was only stored.
    if (cameraZoomSlider) SetCameraZoom(cameraZoomSlider->value);
    const bool map = currentSceneName == SceneNames::Map;
    SetShown(mapSettingsButton, map);
    if (map) {
        SetShown(backButton, true);
        // A map entered without the skin selection before it (a development start) still has a way back.
        if (previousSceneName.empty()) previousSceneName = SceneNames::MainMenu;
    }
    if (gameplay) {
        HideCursor();
    } else {
        ShowCursor();
    }
    // The map's arrows and its second PLAY are for touch screens; keys, pads and the mouse need neither.
    SetShown(mapTouchControls, map && handheld);
    UpdateHearts();
}

void UserInterface::OnFrame() {
    Engine& engine = GetEngine();
    // Uses scaled time, so the clock stops when the time scale is 0. It is advanced before the
    // calls below, so that they work with this frame's time.
    if (countingTime) currentTime += engine.GetTime().DeltaTime();
    ShowClock();
    RecordGhostSample();
    FollowReplay();

    ReadPauseKeys();
    // Set every frame from the flag, so code that starts or ends a replay need not update the
    // mark.
    SetShown(replayMark, watchingReplay);

    Input& input = engine.GetInput();
    // Opens the title menu once: pressedStart blocks a second opening, and a menu that is already
    // active is left alone.
    if (currentSceneName == SceneNames::MainMenu && !pressedStart && mainMenu && !mainMenu->IsActiveSelf() &&
        AnyPressDown(input)) {
        pressedStart = true;
        SetShown(mainMenu, true);
        SetShown(mainMenuTexts, false);
        // The focus is given after the menu is shown, so keyboard and gamepad players start on its
        // first button.
        SelectGameObject(mainMenuFirstButton.Get());
    }
}

// Does nothing when there is no music player.
void UserInterface::PlayMusic(const std::string& songName) {
    if (MusicManager::instance) MusicManager::instance->PlayMusic(songName);
}

void UserInterface::SetTimeScale(float scale) { GetEngine().GetTime().SetTimeScale(scale); }

// Only asks the engine to quit; the hub does no clean-up of its own here.
void UserInterface::ExitGame() { GetEngine().RequestQuit(); }

}  // namespace leapling
