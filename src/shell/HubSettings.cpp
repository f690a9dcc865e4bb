// The settings the hub applies and keeps in the saved state: sound, vibration, particles, camera zoom, light
// resolution (the render quality preset), the frame-rate limit and the automatic graphics adjustment. Every
// change takes effect at once and is stored; start-up applies the stored values again.

#include "shell/UserInterface.h"

#include "camera/CameraBehaviour.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "map/SceneNames.h"
#include "shell/ControlBindings.h"
#include "shell/InterfaceWidgets.h"
#include "shell/SavedState.h"

#include <cmath>
#include <cstdio>

namespace leapling {

using namespace InterfaceWidgets;

namespace {

// Length in milliseconds of the buzz that lets the player feel that vibration has just been
// switched on.
constexpr int kVibrationConfirmationMs = 100;
constexpr float kAdjustIntervalSeconds = 3.0f;
// A sampled frame this far below the display's refresh lowers the light resolution, this far above raises it.
constexpr float kSlowFrameShare = 0.3f;
// Both shares are taken of the refresh rate. At 60 Hz the margins are 18 and 12 frames, so a
// sample under 42 fps steps down, one over 72 fps steps up, and anything between leaves the preset
// alone.
constexpr float kFastFrameShare = 0.2f;

// A whole value prints without decimals ("30"), any other as the shortest plain decimal ("30.5").
std::string NumberText(float value) {
    char buffer[32];
    if (value == std::trunc(value)) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
    } else {
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    }
    return buffer;
}

}  // namespace

// Called once from OnCreate, before the first SceneSetup. Sound and vibration are touched only
// when their saved flag is 1, so a flag of 0 leaves the state the hub was created with.
void UserInterface::ApplySavedSettings() {
    PreferenceStore& prefs = GetEngine().GetPrefs();
    assists_ = AssistOptions::Load(prefs);
    ApplyGameSpeed();
    ApplyControlBindings();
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
        // The flag is stored as "off", so a saved 0 turns particles on. The member is then read
        // back from the toggle, which keeps the two equal.
        particlesToggle->SetIsOn(prefs.GetInt(SavedState::kParticlesOff) == 0);
        particles = particlesToggle->isOn;
    }
    if (cameraZoomSlider) cameraZoomSlider->SetValue(prefs.GetFloat(SavedState::kCameraZoom));
    if (lightResolutionSlider) {
        // The separate "changed" flag tells a stored preset 0 from no stored choice. Without it, a
        // first start would be forced to the lowest index instead of keeping the slider's own
        // value.
        if (prefs.GetInt(SavedState::kChangedLightResolution) == 1) {
            lightResolutionSlider->SetValue(static_cast<float>(prefs.GetInt(SavedState::kLightResolution)));
        }
        // Called even when nothing was stored, so the slider's initial preset is applied too. The
        // call also saves it, and the next start takes it as the stored choice.
        SetLightResolution(lightResolutionSlider->value);
    }
    if (targetFramerateSlider) {
        if (prefs.GetInt(SavedState::kChangedTargetFramerate) == 1) {
            targetFramerateSlider->SetValue(static_cast<float>(prefs.GetInt(SavedState::kTargetFramerate)));
        }
        // Same pattern as the light resolution. A rate stored from the top of a whole-numbered
        // slider equals maxValue again here and so brings vsync back.
        SetTargetFramerate(targetFramerateSlider->value);
    }
    if (autoGraphicsToggle) {
        if (prefs.GetInt(SavedState::kAutoGraphicsIsOff) == 1) autoGraphicsToggle->SetIsOn(false);
        SetAutoAdjustGraphics(autoGraphicsToggle->isOn);
    }
    // The first start comes last, so the defaults replace what the steps above applied. The flag
    // is written so that later starts keep the player's choices.
    if (prefs.GetInt(SavedState::kPlayedBefore) == 0) {
        prefs.SetInt(SavedState::kPlayedBefore, 1);
        ResetDefaultSettings();
    }
}

void UserInterface::ApplyControlBindings() {
    Engine& engine = GetEngine();
    // The bindings begin from the project's input settings, and the saved text is loaded on top.
    // Load returns a description of the problem, or nothing when the text was accepted; a problem
    // is logged and start-up goes on.
    ControlBindings bindings(engine.GetProject().input);
    if (const std::optional<std::string> problem =
            bindings.Load(engine.GetPrefs().GetString(SavedState::kControlBindings))) {
        engine.Log("The saved control bindings are damaged (" + *problem + "); the default controls apply");
    }
    // With the project's own bindings the input is left as the engine made it.
    if (!bindings.IsDefault()) engine.GetInput().ReplaceBindings(bindings.Settings());
}

void UserInterface::SwitchSound() {
    PreferenceStore& prefs = GetEngine().GetPrefs();
    // The stored flag is the only record of the sound state, so it is read before it is
    // overwritten. A stored 0 (sound on) gives turnOn = false, which stores 1 and sets the volume
    // to 0.
    const bool turnOn = prefs.GetInt(SavedState::kSoundOff) != 0;
    prefs.SetInt(SavedState::kSoundOff, turnOn ? 0 : 1);
    ShowIcon(soundImages, turnOn ? soundOnIcon : soundOffIcon);
    GetEngine().GetAudio().SetMasterVolume(turnOn ? 1.0f : 0.0f);
}

void UserInterface::SwitchVibration() {
    PreferenceStore& prefs = GetEngine().GetPrefs();
    const bool turnOn = prefs.GetInt(SavedState::kVibrationOff) != 0;
    prefs.SetInt(SavedState::kVibrationOff, turnOn ? 0 : 1);
    ShowIcon(vibrationImages, turnOn ? vibrationOnIcon : vibrationOffIcon);
    // Must precede the confirmation buzz: Vibrate does nothing while this member is false.
    vibration = turnOn;
    if (turnOn) Vibrate(kVibrationConfirmationMs);
}

void UserInterface::SetParticles(bool on) {
    particles = on;
    GetEngine().GetPrefs().SetInt(SavedState::kParticlesOff, on ? 0 : 1);
}

void UserInterface::SetCameraZoom(float value) {
    // The skin selection neither stores the zoom nor passes it to its camera.
    if (currentSceneName == SceneNames::SkinSelection) return;
    GetEngine().GetPrefs().SetFloat(SavedState::kCameraZoom, value);
    // On the map and the title screen the value is only stored. SceneSetup calls this again with
    // the slider's value, and that is how the next level's camera gets it.
    const bool menu = currentSceneName == SceneNames::Map || currentSceneName == SceneNames::MainMenu;
    if (!menu && CameraBehaviour::instance) CameraBehaviour::instance->zoomOffset = value;
}

void UserInterface::SetLightResolution(float value) {
    const int index = static_cast<int>(value);
    // The presets are named in the interface and looked up among the project's; a name the project does not know
    // leaves the drawing as it is.
    if (index >= 0 && index < static_cast<int>(pipelineAssets.size())) {
        // The slider's index picks a name, and the name picks the level: position 2 may be preset
        // 4 of the project. The project's list can therefore be reordered without changing the
        // slider.
        const auto& presets = GetEngine().GetProject().qualityPresets;
        for (size_t i = 0; i < presets.size(); ++i) {
            if (presets[i].name == pipelineAssets[static_cast<size_t>(index)]) {
                GetEngine().GetGraphics().SetQualityLevel(static_cast<int>(i));
            }
        }
    }
    PreferenceStore& prefs = GetEngine().GetPrefs();
    // The choice is stored even when no preset matched above.
    prefs.SetInt(SavedState::kChangedLightResolution, 1);
    prefs.SetInt(SavedState::kLightResolution, index);
}

void UserInterface::SetTargetFramerate(float value) {
    GraphicsSettings& graphics = GetEngine().GetGraphics();
    // The slider's top position stands for vsync rather than a rate. Without a slider there is no
    // top position, so vsync is switched off.
    const bool vsync = targetFramerateSlider && value == targetFramerateSlider->maxValue;
    graphics.SetVSync(vsync);
    if (vsync) {
        SetText(targetFramerateText, "FPS: VSYNC");
    } else {
        SetText(targetFramerateText,
                "FPS: " + NumberText(targetFramerateSlider ? targetFramerateSlider->value : value));
    }
    // The rate is cut to a whole number for both the engine and the store, so 30.5 becomes 30. It
    // is set under vsync as well, with the slider's maximum.
    const int fps = static_cast<int>(value);
    graphics.SetTargetFrameRate(fps);
    PreferenceStore& prefs = GetEngine().GetPrefs();
    prefs.SetInt(SavedState::kChangedTargetFramerate, 1);
    prefs.SetInt(SavedState::kTargetFramerate, fps);
}

void UserInterface::SetAutoAdjustGraphics(bool on) {
    // Set before the routine starts, because its loop tests this flag and would end at once if it
    // were still false.
    autoAdjustGraphics = on;
    if (on) {
        // Turning the adjustment on twice keeps the one running loop; a second would double the
        // steps in each interval.
        if (!autoAdjustRoutine_.IsRunning()) autoAdjustRoutine_ = StartRoutine(AutoAdjustGraphics());
    } else {
        StopRoutine(autoAdjustRoutine_);
    }
    GetEngine().GetPrefs().SetInt(SavedState::kAutoGraphicsIsOff, on ? 0 : 1);
}

// Every three seconds of game time, compares one frame's rate with the display's refresh and moves
// the light resolution by at most one step. Each step goes through SetLightResolution, so it is
// also saved as the current choice.
Routine UserInterface::AutoAdjustGraphics() {
    while (autoAdjustGraphics) {
        // Scaled time: the loop stands still while the game is paused.
        co_await WaitSeconds{kAdjustIntervalSeconds};
        // The setting may have been switched off during the wait.
        if (!autoAdjustGraphics) co_return;
        Engine& engine = GetEngine();
        // Unscaled, so a changed game speed does not distort the measured rate.
        const float frameSeconds = engine.GetTime().UnscaledDeltaTime();
        const float refresh = static_cast<float>(engine.GetGraphics().RefreshRate());
        // Without a frame or a known display (headless) there is nothing to compare.
        if (frameSeconds <= 0.0f || refresh <= 0.0f || !lightResolutionSlider) continue;
        const float fps = 1.0f / frameSeconds;
        Slider& slider = *lightResolutionSlider;
        // At 60 Hz a frame of 0.025 s is 40 fps; the gap of 20 exceeds 18, so the slider goes down
        // one step unless it is already at its minimum.
        if (fps < refresh && std::fabs(fps - refresh) > kSlowFrameShare * refresh) {
            if (slider.value > slider.minValue) {
                slider.SetValue(slider.value - 1.0f);
                SetLightResolution(slider.value);
            }
        } else if (fps > refresh && std::fabs(fps - refresh) > kFastFrameShare * refresh) {
            if (slider.value < slider.maxValue) {
                slider.SetValue(slider.value + 1.0f);
                SetLightResolution(slider.value);
            }
        }
    }
}

// Puts the settings handled here back to their defaults, on the first start or on request.
// Assists, control bindings and the ghost setting stay as they are.
void UserInterface::ResetDefaultSettings() {
    Engine& engine = GetEngine();
    // The switches toggle, so each is called only when its setting is off; otherwise the reset
    // would turn it off.
    if (engine.GetPrefs().GetInt(SavedState::kSoundOff) == 1) SwitchSound();
    if (!vibration) SwitchVibration();
    if (particlesToggle) particlesToggle->SetIsOn(true);
    // Called besides the toggle, so the default is applied and stored even in an interface without
    // that widget.
    SetParticles(true);
    const DeviceKind device = engine.GetDevice().kind;
    if (cameraZoomSlider) {
        // Handheld devices start with a zoom offset of -1, others with 0.
        cameraZoomSlider->SetValue(device == DeviceKind::Handheld ? -1.0f : 0.0f);
        SetCameraZoom(cameraZoomSlider->value);
    }
    if (lightResolutionSlider) {
        lightResolutionSlider->SetValue(device == DeviceKind::Console ? 3.0f : 2.0f);
        SetLightResolution(lightResolutionSlider->value);
    }
    if (autoGraphicsToggle) autoGraphicsToggle->SetIsOn(true);
    SetAutoAdjustGraphics(true);
    if (targetFramerateSlider) {
        // The maximum is the vsync position, so vsync is the default.
        targetFramerateSlider->SetValue(targetFramerateSlider->maxValue);
        SetTargetFramerate(targetFramerateSlider->value);
    }
}

void UserInterface::CallVibration(int ms) { Vibrate(ms); }

void UserInterface::Vibrate(int ms) {
    // With vibration off, neither the device nor the event record sees the request.
    if (!vibration) return;
    Engine& engine = GetEngine();
    engine.GetInput().Vibrate(ms);
    engine.GetEvents().Record({engine.GetTime().FrameCount(), "vibration", "", {}, static_cast<double>(ms)});
}

}  // namespace leapling
