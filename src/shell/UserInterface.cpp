#include "shell/UserInterface.h"

#include "camera/CameraBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/save/PreferenceStore.h"
#include "engine/content/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "map/LEVELS_INFO.h"
#include "shell/SavedState.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace leapling {

namespace {

constexpr int kLivesPerVisit = 10;

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The group of a label: its parent, holding the label and its icon.
void SetGroupShown(const Ref<Text>& label, bool shown) {
    if (!label) return;
    if (Transform* parent = label->GetTransform().Parent()) parent->Owner().SetActive(shown);
}

void SetText(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// Every place that shows a setting's state shows the same icon.
void ShowIcon(const std::vector<Ref<Image>>& images, const Sprite& icon) {
    for (const Ref<Image>& image : images) {
        if (image) image->sprite = icon;
    }
}

void MakeInteractable(const Ref<SceneObject>& object) {
    if (!object) return;
    if (Button* button = object->GetComponent<Button>()) button->interactable = true;
}

std::string TwoDigits(long long value) {
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

// Sixtieths of a second in `rest`: the fraction of `rest` rounded to 7 significant decimal digits, times 60,
// truncated. Done in exact decimal arithmetic so that a fraction such as 0.35 gives 21, not 20.99...
long long Sixtieths(float rest) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(std::fabs(rest)));
    // buffer: d.dddddde±XX, seven significant digits times 10^(exponent - 6).
    const std::string text = buffer;
    const long long digits = std::stoll(text.substr(0, 1) + text.substr(2, 6));
    const int exponent = std::atoi(text.c_str() + text.find('e') + 1);
    const int fractionDigits = 6 - exponent;
    if (fractionDigits <= 0) return 0;
    if (fractionDigits > 18) return 0;  // far below one sixtieth
    long long scale = 1;
    for (int i = 0; i < fractionDigits; ++i) scale *= 10;
    const long long fraction = digits % scale;
    const long long sixtieths = fraction * 60 / scale;
    return rest < 0.0f ? -sixtieths : sixtieths;
}

}  // namespace

void UserInterface::Reflect(TypeBuilder<UserInterface>& type) {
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
        .Field("finishLevelMenuMapButton", &UserInterface::finishLevelMenuMapButton)
        .Field("finishLevelMenuTimeText", &UserInterface::finishLevelMenuTimeText)
        .Field("finishLevelMenuCoinsText", &UserInterface::finishLevelMenuCoinsText)
        .Field("autoGraphicsToggle", &UserInterface::autoGraphicsToggle)
        .Field("cameraZoomSlider", &UserInterface::cameraZoomSlider)
        .Field("lightResolutionSlider", &UserInterface::lightResolutionSlider)
        .Field("targetFramerateSlider", &UserInterface::targetFramerateSlider)
        .Field("targetFramerateText", &UserInterface::targetFramerateText)
        .Field("particlesToggle", &UserInterface::particlesToggle)
        .Field("soundOffIcon", &UserInterface::soundOffIcon)
        .Field("soundOnIcon", &UserInterface::soundOnIcon)
        .Field("vibrationOnIcon", &UserInterface::vibrationOnIcon)
        .Field("vibrationOffIcon", &UserInterface::vibrationOffIcon)
        .Field("soundImages", &UserInterface::soundImages)
        .Field("vibrationImages", &UserInterface::vibrationImages)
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
        .Method("SceneSetup", &UserInterface::SceneSetup)
        .Method("AddCoin", &UserInterface::AddCoin)
        .Method("AddDeathCount", &UserInterface::AddDeathCount)
        .Method("UpdateHearts", &UserInterface::UpdateHearts)
        .Method("TriggerCameraShake", &UserInterface::TriggerCameraShake)
        .Method("CallVibration", &UserInterface::CallVibration)
        .Method("SetTimeScale", &UserInterface::SetTimeScale)
        .Method("ExitGame", &UserInterface::ExitGame)
        .Method("SetParticles", &UserInterface::SetParticles)
        .Method("SetCameraZoom", &UserInterface::SetCameraZoom);
}

void UserInterface::OnCreate() {
    if (!ClaimSingleInstance(instance)) return;
    PreferenceStore& prefs = GetEngine().GetPrefs();
    if (prefs.GetInt(SavedState::kSoundOff) == 1) {
        ShowIcon(soundImages, soundOffIcon);
        GetEngine().GetAudio().SetMasterVolume(0.0f);
    }
    if (prefs.GetInt(SavedState::kVibrationOff) == 1) {
        ShowIcon(vibrationImages, vibrationOffIcon);
        vibration = false;
    }
    // Widgets are set as a player would set them, so their check marks and fills follow.
    if (particlesToggle) {
        particlesToggle->SetIsOn(prefs.GetInt(SavedState::kParticlesOff) == 0);
        particles = particlesToggle->isOn;
    }
    if (cameraZoomSlider) cameraZoomSlider->SetValue(prefs.GetFloat(SavedState::kCameraZoom));
    // The light resolution, frame rate, automatic graphics and first-start defaults are applied here once the
    // settings menu's operations exist.
}

void UserInterface::OnStart() { SceneSetup(); }

const LevelInfo& UserInterface::CurrentRow() const {
    if (const LevelInfo* row = LEVELS_INFO::Get(currentSceneName)) return *row;
    // Every scene the player can reach has a row. Development scenes (the gallery, test courses) have none and
    // are set up like a menu without a title or music.
    static const LevelInfo unlisted("", "", 0, 0.0f, "", false, "");
    return unlisted;
}

bool UserInterface::InGameplayLevel() const { return CurrentRow().gameplayLevel; }

void UserInterface::SceneSetup() {
    Engine& engine = GetEngine();
    PreferenceStore& prefs = engine.GetPrefs();
    const std::string& activeScene = engine.GetScenes().ActiveSceneName();

    currentCoinCount = 0;
    engine.GetTime().SetTimeScale(1.0f);
    canPause = true;
    if (currentSceneName != activeScene) {
        currentSceneName = activeScene;
        if (!speedrun) {
            currentDeathCount = 0;
            currentTime = 0.0f;
        }
        currentLives = kLivesPerVisit;
    }
    const LevelInfo& row = CurrentRow();
    const bool gameplay = row.gameplayLevel;

    if (currentSceneName == "MainMenu") {
        selectedMode.clear();
        MakeInteractable(mainMenuOptionsButton);
        MakeInteractable(mainMenuExitButton);
    }
    if (!speedrun && gameplay) nextSceneName = "Map";
    if (currentSceneName == "SkinSelection") {
        previousSceneName = "MainMenu";
        SetShown(backButton, true);
    }
    cameraAnimator = nullptr;
    if (CameraBehaviour::instance) {
        cameraAnimator = CameraBehaviour::instance->GetObject().GetComponentInChildren<Animator>();
    }
    // The row's music starts here once the music player exists.
    countingTime = gameplay;
    const float record = speedrun ? prefs.GetFloat(SavedState::kSpeedrunRecord)
                                  : prefs.GetFloat(SavedState::RecordKey(currentSceneName));
    SetText(recordTimeText, FormatValueToTime(record));
    ShowCoinCount();
    ShowDeathCount();
    SetText(levelNameText, row.displayName);
    if (gameplay && !speedrun) {
        prefs.SetString(SavedState::kLastPlayedLevel, currentSceneName);
        engine.Log("Saved LastPlayedLevel: " + prefs.GetString(SavedState::kLastPlayedLevel));
    }
    const bool handheld = engine.GetDevice().kind == DeviceKind::Handheld;
    SetShown(touchControls, handheld && gameplay);
    SetGroupShown(recordTimeText, countingTime);
    SetGroupShown(timeText, countingTime);
    SetGroupShown(coinText, gameplay && !speedrun && row.totalCoins > 0);
    SetGroupShown(deathCountText, gameplay);
    SetShown(speedrunText, speedrun);
    // The fade-in starts here once the scene flow exists.
    if (speedrun) countingTime = true;
    // The map's level panel is hidden here once the map exists.
    SetShown(pauseButton, gameplay);
    if (cameraZoomSlider) SetCameraZoom(cameraZoomSlider->value);
    const bool map = currentSceneName == "Map";
    SetShown(mapSettingsButton, map);
    if (map) SetShown(backButton, true);
    if (gameplay) {
        HideCursor();
    } else {
        ShowCursor();
    }
    SetShown(mapTouchControls, map && engine.GetDevice().kind != DeviceKind::Console);
    UpdateHearts();
}

void UserInterface::OnFrame() {
    Engine& engine = GetEngine();
    if (countingTime) currentTime += engine.GetTime().DeltaTime();
    SetText(timeText, FormatValueToTime(currentTime));

    // The pause keys open and close the pause menu once pausing exists.

    Input& input = engine.GetInput();
    if (currentSceneName == "MainMenu" && !pressedStart && mainMenu && !mainMenu->IsActiveSelf() &&
        input.AnyKeyDown()) {
        pressedStart = true;
        SetShown(mainMenu, true);
        SetShown(mainMenuTexts, false);
        SelectGameObject(mainMenuFirstButton.Get());
    }
}

std::string UserInterface::FormatValueToTime(float value) {
    const int minutes = static_cast<int>(value / 60.0f);
    const float rest = value - static_cast<float>(minutes) * 60.0f;
    const std::string minutesPart = minutes <= 0 ? "" : std::to_string(minutes) + ":";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(rest));
    std::string seconds = buffer;
    seconds = seconds.substr(0, seconds.find('.'));
    seconds = seconds.substr(0, seconds.find(','));
    if (seconds.size() == 1) seconds = "0" + seconds;
    return minutesPart + seconds + ":" + TwoDigits(Sixtieths(rest));
}

void UserInterface::AddCoin() {
    if (speedrun) return;
    ++currentCoinCount;
    ShowCoinCount();
}

void UserInterface::AddDeathCount() {
    ++currentDeathCount;
    ShowDeathCount();
    SavedState::AddDeath(GetEngine().GetPrefs(), currentSceneName);
}

void UserInterface::ShowCoinCount() {
    SetText(coinText, std::to_string(currentCoinCount) + "/" + std::to_string(CurrentRow().totalCoins));
}

void UserInterface::ShowDeathCount() { SetText(deathCountText, "x" + std::to_string(currentDeathCount)); }

void UserInterface::UpdateHearts() {
    SetShown(heartContainer, InGameplayLevel());
    for (size_t i = 0; i < hearts.size(); ++i) SetShown(hearts[i], static_cast<int>(i) < currentLives);
}

void UserInterface::TriggerCameraShake(const std::string& animationName) {
    if (cameraAnimator) cameraAnimator->SetTrigger(animationName);
    Engine& engine = GetEngine();
    engine.GetEvents().Record({engine.GetTime().FrameCount(), "shake", animationName, {}, {}});
}

void UserInterface::CallVibration(int ms) { Vibrate(ms); }

void UserInterface::Vibrate(int ms) {
    if (!vibration) return;
    Engine& engine = GetEngine();
    engine.GetInput().Vibrate(ms);
    engine.GetEvents().Record({engine.GetTime().FrameCount(), "vibration", "", {}, static_cast<double>(ms)});
}

void UserInterface::SetTimeScale(float scale) { GetEngine().GetTime().SetTimeScale(scale); }

void UserInterface::ExitGame() { GetEngine().RequestQuit(); }

void UserInterface::SetParticles(bool on) {
    particles = on;
    GetEngine().GetPrefs().SetInt(SavedState::kParticlesOff, on ? 0 : 1);
}

void UserInterface::SetCameraZoom(float value) {
    if (currentSceneName == "SkinSelection") return;
    GetEngine().GetPrefs().SetFloat(SavedState::kCameraZoom, value);
    const bool menu = currentSceneName == "Map" || currentSceneName == "MainMenu";
    if (!menu && CameraBehaviour::instance) CameraBehaviour::instance->zoomOffset = value;
}

void UserInterface::ShowCursor() { GetEngine().GetUi().SetPointerVisible(true); }

void UserInterface::HideCursor() { GetEngine().GetUi().SetPointerVisible(false); }

void UserInterface::SelectGameObject(SceneObject* object) {
    GetEngine().GetUi().Select(object != nullptr ? object->GetComponent<Selectable>() : nullptr);
}

}  // namespace leapling
