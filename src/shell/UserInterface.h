#pragma once

#include "engine/content/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "shell/AssistOptions.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace leapling {

class Animator;
class BestRun;
class BestRunStore;
class FinishLevelMenuItem;
class InputCapture;
struct GhostSample;
class Image;
class LevelInfo;
class Slider;
class Text;
class Toggle;

// The game hub: the one long-lived component on the interface object. It sets up every scene by the level
// catalogue, keeps the counters of the level being played (time, coins, deaths, lives), drives the HUD and
// offers the small services the rest of the game calls.
class UserInterface : public Component {
public:
    inline static Ref<UserInterface> instance;

    // Set by the scene set-up from the level camera; the shakes are its triggers.
    Ref<Animator> cameraAnimator;
    Ref<Animator> transitionAnimator;
    Ref<Text> timeText;
    Ref<Text> recordTimeText;
    Ref<Text> coinText;
    Ref<Text> deathCountText;
    Ref<Text> levelNameText;
    Ref<SceneObject> touchControls;
    Ref<SceneObject> mapTouchControls;
    Ref<SceneObject> touchJoystick;
    Ref<SceneObject> resumeButton;
    Ref<SceneObject> pauseMenu;
    Ref<SceneObject> pauseButton;
    Ref<SceneObject> mapSettingsButton;
    Ref<SceneObject> backButton;
    Ref<SceneObject> mainMenuBG;
    Ref<SceneObject> mainMenuTexts;
    Ref<SceneObject> mainMenu;
    Ref<SceneObject> mainMenuFirstButton;
    Ref<SceneObject> mainMenuOptionsButton;
    Ref<SceneObject> mainMenuExitButton;
    Ref<SceneObject> heartContainer;
    std::vector<Ref<SceneObject>> hearts;
    Ref<SceneObject> speedrunText;
    Ref<SceneObject> topRightUI;
    Ref<Text> playerIDText;

    // The finish-level menu.
    Ref<SceneObject> finishLevelMenu;
    std::vector<Ref<SceneObject>> finishLevelMenuMedals;
    std::vector<Ref<FinishLevelMenuItem>> finishLevelMenuItems;
    Ref<SceneObject> finishLevelMenuMapButton;
    Ref<Text> finishLevelMenuTimeText;
    Ref<Text> finishLevelMenuCoinsText;
    // Shown with the map button when the level has a best run to watch.
    Ref<SceneObject> finishLevelMenuWatchButton;

    // Best runs: the message a replay that no longer reproduces its run shows, and the ghost's prefab.
    Ref<Text> replayMessageText;
    // Shown while a best run plays, so a watched run never reads as live play.
    Ref<SceneObject> replayMark;
    std::string ghostPrefab = "BestRunGhost";

    // The settings widgets.
    Ref<Toggle> autoGraphicsToggle;
    Ref<Slider> cameraZoomSlider;
    Ref<Slider> lightResolutionSlider;
    Ref<Slider> targetFramerateSlider;
    Ref<Text> targetFramerateText;
    Ref<Toggle> particlesToggle;
    Ref<Toggle> ghostToggle;
    Sprite soundOffIcon;
    Sprite soundOnIcon;
    Sprite vibrationOnIcon;
    Sprite vibrationOffIcon;
    std::vector<Ref<Image>> soundImages;
    std::vector<Ref<Image>> vibrationImages;
    // The render quality presets by name, from the least to the most demanding; the light resolution picks one.
    std::vector<std::string> pipelineAssets;

    bool autoAdjustGraphics = true;
    bool speedrun = false;
    std::string currentSceneName;
    bool countingTime = false;
    float currentTime = 0.0f;
    int currentCoinCount = 0;
    int currentDeathCount = 0;
    int currentLives = 0;
    bool vibration = true;
    bool particles = true;
    bool canPause = true;
    bool pressedStart = false;
    std::string nextSceneName;
    std::string previousSceneName;
    std::string selectedMode;
    bool completedTime = false;
    bool completedCoins = false;
    // A best run is being watched: the player's devices only end it.
    bool watchingReplay = false;
    // The ghost of the best run is shown ("GhostOff" = 0).
    bool ghost = true;

    static void Reflect(TypeBuilder<UserInterface>& type);

    UserInterface();
    ~UserInterface() override;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    // Sets up the scene that has just started; safe to call several times in one scene.
    void SceneSetup();
    // Minutes ":" seconds ":" sixtieths of a second, the minutes left out below one minute.
    static std::string FormatValueToTime(float value);

    void AddCoin();
    void AddDeathCount();
    void UpdateHearts();
    void TriggerCameraShake(const std::string& animationName);
    void CallVibration(int ms);
    void SetTimeScale(float scale);
    void ExitGame();

    // Scene flow: every change of scene goes through the hub, as a rule behind a full-screen fade.
    void LoadScene(const std::string& sceneName);
    // Reached through the fade-out's end event: loads the scene that follows the current one.
    void LoadNextScene();
    // The back button.
    void LoadPreviousScene();
    void RestartScene();
    // Reached through the death fade-out's end event: the level again, or the map after the last life.
    void RestartSceneFromTransition();
    void CallFadeIn();
    void CallFadeOut();
    // The fade-out after `delay` seconds of real time, so it comes while the game stands still; several may
    // be pending at once.
    void CallFadeOut(float delay);
    void CallDeathFadeOut();
    void SetNextSceneName(const std::string& name);
    void SetPreviousSceneName(const std::string& name);
    void SetSelectedMode(const std::string& mode);
    // For the map's play controls: the map character enters the level it stands on.
    void CallMapCharacterEnterLevel();

    // Level completion: medals, records and the finish-level menu; in speedrun mode, the next level.
    void FinishLevel();
    void UpdateRecord();
    void UpdateCoinRecord();
    void FinishSpeedrun();
    void SaveSpeedrun();

    // Best runs (HubReplays.cpp): plays the best run of the level in play, or on the map of the level selected on
    // the panel, in the real game from the level's first load; any key or button ends it.
    void WatchBestRun();
    bool HasBestRun(const std::string& level) const;
    void SetGhost(bool on);

    // Pause and speedrun mode.
    void SwitchPause();
    void StartSpeedrun();
    void PauseSpeedrun();
    void ResumeSpeedrun();
    // Leaves speedrun mode and clears the clock; nothing happens outside speedrun mode.
    void CancelSpeedrun();

    // Settings: each applies at once and is stored.
    void SwitchSound();
    void SwitchVibration();
    void SetParticles(bool on);
    void SetCameraZoom(float value);
    void SetLightResolution(float value);
    // The frame-rate slider's maximum means: synchronise with the display.
    void SetTargetFramerate(float value);
    void SetAutoAdjustGraphics(bool on);
    // The first-start settings, which depend on the kind of device.
    void ResetDefaultSettings();
    // Assists (HubAssists.cpp), each applied at once and stored: the game speed by the slider's step (100 % to
    // 50 %), forgiving jumps, invincibility.
    void SetGameSpeed(float step);
    void SetForgivingJumps(bool on);
    void SetInvincibility(bool on);
    const AssistOptions& Assists() const { return assists_; }
    // What play honours now: the assists, except while a best run is watched, which plays as it was made.
    bool ForgivingJumps() const { return assists_.forgivingJumps && !watchingReplay; }
    bool Invincible() const { return assists_.invincibility && !watchingReplay; }
    // Neither this visit nor (in speedrun mode) this run has had an assist on: records, medals, best runs and the
    // speedrun time may be kept.
    bool KeepsRecords() const { return !assistedRun_ && !assists_.Any(); }
    // The control bindings: the project's, with the player's own from the saved state over them.
    void ApplyControlBindings();

    // Every vibration the game asks for: nothing while vibration is switched off.
    void Vibrate(int ms);
    // Input devices: focus (never on a touch screen without a gamepad), the pointer (kept on the world map), the
    // floating touch stick and the top right group. SelectGameObject gives the keyboard and gamepad focus to the
    // widget on `object` (none for null).
    void SelectGameObject(SceneObject* object);
    void ShowCursor();
    void HideCursor();
    void EnableJoystick();
    void DisableJoystick();
    void RefreshTopRightUI();

private:
    // The catalogue row of `currentSceneName`.
    const LevelInfo& CurrentRow() const;
    bool InGameplayLevel() const;
    // "3/20": coins collected and coins in the level.
    void ShowCoinCount();
    // "x12": deaths in this visit.
    void ShowDeathCount();
    // The level's clock in `timeText`, formatted again only when `currentTime` changed.
    void ShowClock();
    bool GamepadConnected();
    // Escape and the gamepad's start button open and close the pause menu, its east button only closes it.
    void ReadPauseKeys();
    bool PauseKeysReachPauseMenu() const;
    // Start-up: the stored settings again, and the defaults on the very first start.
    void ApplySavedSettings();
    // Every few seconds of game time, one frame's rate against the display's refresh moves the light resolution.
    Routine AutoAdjustGraphics();
    // Asks the music player for a track (none in bare test scenes).
    void PlayMusic(const std::string& songName);
    bool FadeOutRefused() const;
    Routine DelayedFadeOut(float delay);
    Routine ActivateFinishLevelMenu();
    // Switches on the menu row and shows the medal of that index.
    void RevealMedal(size_t index);

    // A new visit of a level starts: the random numbers restart and, in story mode, the recording begins.
    void BeginVisit(bool gameplay);
    void SpawnGhost();
    void RecordGhostSample();
    // The finished visit as a best run's text, once: nothing when it was not recorded whole (speedrun mode, a
    // watched replay, a visit too long to keep).
    std::optional<std::string> TakeVisitRun();
    // At a finish while watching: whether the replay reproduced its run.
    void CheckReplayFinish();
    // Once the playback has ended: back to the player, and a replay that went astray is reported.
    void FollowReplay();
    Routine LeaveReplay(bool astray);

    std::unique_ptr<InputCapture> visitCapture_;
    std::unique_ptr<BestRunStore> bestRuns_;
    bool recordingVisit_ = false;
    uint32_t visitSeed_ = 0;
    std::vector<GhostSample> visitPath_;
    // The level's best run while it is played (for the ghost), or the one being watched.
    std::shared_ptr<const BestRun> levelBestRun_;
    std::shared_ptr<const BestRun> watchedRun_;
    bool replayMatched_ = false;

    // The game speed of the assists, or full speed while a best run is watched.
    void ApplyGameSpeed();
    // An assist was switched on during the visit, or the speedrun.
    void NoteAssists();

    AssistOptions assists_;
    bool assistedRun_ = false;
    RoutineHandle autoAdjustRoutine_;
    // The clock's last formatted value and its text.
    std::optional<float> clockValue_;
    std::string clockText_;
};

}  // namespace leapling
