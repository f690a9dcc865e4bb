/*
 * Checks that the hub's settings, changed through sliders, toggles and switch methods, reach the
 * engine, the stored preferences and the icons or texts on screen. It works in both directions:
 * some tests move a control and read the results, others fill a PreferenceStore first and read
 * what start-up made of it. The store has to be filled before it is moved into the engine, and
 * without a PlayedBefore entry the start writes the device's defaults. The automatic adjustment is
 * driven with frames of a chosen length, so a test decides how fast the machine seems to be.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

using test::EventsOfType;
using test::Hub;
using test::MakeGameEngine;
using test::RunFrames;
using test::StartScene;

// An engine that has started before, so no first-start defaults run over the stored values.
std::unique_ptr<Engine> StartedBefore(std::unique_ptr<PreferenceStore> prefs = std::make_unique<PreferenceStore>(),
                                      DeviceKind device = DeviceKind::Desktop) {
    // Adds to the caller's store and then hands its ownership to the engine, so the pointer must
    // not be null. Tests of the first start call MakeGameEngine directly, since this entry would
    // suppress the defaults.
    prefs->SetInt("PlayedBefore", 1);
    auto engine = MakeGameEngine({.device = device, .prefs = std::move(prefs)});
    StartScene(*engine, "shell/Level1");
    return engine;
}

void ExpectIcons(const std::vector<Ref<Image>>& images, const Sprite& icon) {
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(images.empty());
    for (const Ref<Image>& image : images) EXPECT_EQ(image->sprite.Text(), icon.Text());
}

// Frames of `seconds` each until `total` seconds of real time have passed.
void RunFramesOf(Engine& engine, double seconds, double total) {
    // The total is rounded up to whole frames: 3.05 seconds at 1/30 gives 92 frames, about 3.07
    // seconds.
    for (double t = 0.0; t < total; t += seconds) engine.RunFrame(seconds);
}

TEST(HubSettingsTest, SoundOffAndOnAgainRestoresTheVolumeAndEveryIcon) {
    auto engine = StartedBefore();
    UserInterface& hub = Hub();
    // The store holds no SoundOff entry, so sound starts on and the first switch turns it off.
    hub.SwitchSound();
    EXPECT_EQ(engine->GetAudio().MasterVolume(), 0.0f);
    EXPECT_EQ(engine->GetPrefs().GetInt("SoundOff"), 1);
    ExpectIcons(hub.soundImages, hub.soundOffIcon);
    hub.SwitchSound();
    EXPECT_EQ(engine->GetAudio().MasterVolume(), 1.0f);
    EXPECT_EQ(engine->GetPrefs().GetInt("SoundOff"), 0);
    ExpectIcons(hub.soundImages, hub.soundOnIcon);
}

TEST(HubSettingsTest, VibrationOnConfirmsWithOneVibrationAndOffSilencesTheGame) {
    auto engine = StartedBefore();
    UserInterface& hub = Hub();
    hub.SwitchVibration();
    EXPECT_FALSE(hub.vibration);
    ExpectIcons(hub.vibrationImages, hub.vibrationOffIcon);
    hub.Vibrate(10);  // a footstep
    hub.Vibrate(20);  // a landing
    EXPECT_TRUE(EventsOfType(*engine, "vibration").empty());
    hub.SwitchVibration();
    EXPECT_TRUE(hub.vibration);
    ExpectIcons(hub.vibrationImages, hub.vibrationOnIcon);
    const auto vibrations = EventsOfType(*engine, "vibration");
    // The 10 and 20 from above were dropped, not held back until vibration came on again; the
    // single event is the confirmation of 100.
    ASSERT_EQ(vibrations.size(), 1u);
    EXPECT_EQ(vibrations[0].value, 100.0);
    EXPECT_EQ(engine->GetPrefs().GetInt("VibrationOff"), 0);
}

TEST(HubSettingsTest, TheFrameRateSlidersMaximumSynchronisesWithTheDisplay) {
    auto engine = StartedBefore();
    UserInterface& hub = Hub();
    Slider& slider = *hub.targetFramerateSlider;
    const GraphicsSettings& graphics = engine->GetGraphics();
    // Setting the value runs the whole chain: text, graphics settings and preference. The maximum
    // is stored as a plain number and read as VSync, while one less is an ordinary frame rate.
    slider.SetValue(slider.maxValue);
    EXPECT_EQ(hub.targetFramerateText->text, "FPS: VSYNC");
    EXPECT_TRUE(graphics.VSync());
    EXPECT_EQ(engine->GetPrefs().GetInt("TargetFramerate"), static_cast<int>(slider.maxValue));
    slider.SetValue(slider.maxValue - 1.0f);
    EXPECT_EQ(hub.targetFramerateText->text, "FPS: " + std::to_string(static_cast<int>(slider.maxValue) - 1));
    EXPECT_FALSE(graphics.VSync());
    EXPECT_EQ(graphics.TargetFrameRate(), static_cast<int>(slider.maxValue) - 1);
    slider.SetValue(30.0f);
    EXPECT_EQ(hub.targetFramerateText->text, "FPS: 30");
    EXPECT_EQ(engine->GetPrefs().GetInt("ChangedTargetFramerate"), 1);
}

TEST(HubSettingsTest, TheLightResolutionPicksAQualityPresetByName) {
    auto engine = StartedBefore();
    UserInterface& hub = Hub();
    const auto& presets = engine->GetProject().qualityPresets;
    ASSERT_GE(hub.pipelineAssets.size(), 4u) << "the console default needs index 3";
    // Slider values serve as indices into pipelineAssets, so the range must start at 0 or above
    // and end below the list's size.
    EXPECT_GE(hub.lightResolutionSlider->minValue, 0.0f);
    EXPECT_LT(hub.lightResolutionSlider->maxValue, static_cast<float>(hub.pipelineAssets.size()));
    for (size_t index = 0; index < hub.pipelineAssets.size(); ++index) {
        hub.lightResolutionSlider->SetValue(static_cast<float>(index));
        const int level = engine->GetGraphics().QualityLevel();
        ASSERT_LT(static_cast<size_t>(level), presets.size());
        // Compared by name because the quality level is an index into the project's presets, while
        // the slider's index counts in the hub's own list.
        EXPECT_EQ(presets[static_cast<size_t>(level)].name, hub.pipelineAssets[index]);
        EXPECT_EQ(engine->GetPrefs().GetInt("LightResolution"), static_cast<int>(index));
    }
}

TEST(HubSettingsTest, TheAdjustmentLoopFollowsTheFrameRateWithinTheSlidersRangeAndNotWhilePaused) {
    auto engine = StartedBefore();
    UserInterface& hub = Hub();
    // Sets the display rate by hand, so that what counts as slow or fast does not depend on the
    // machine running the test.
    engine->GetGraphics().SetRefreshRate(60);
    Slider& slider = *hub.lightResolutionSlider;
    slider.SetValue(2.0f);

    // Off and on again within three seconds: one loop, so one step per three seconds.
    hub.autoGraphicsToggle->SetIsOn(false);
    RunFrames(*engine, 60);
    hub.autoGraphicsToggle->SetIsOn(true);
    // Asks for the loop a second time while it is already on. With two loops running, the next
    // three seconds would take the slider from 2 to 0 and not to 1.
    hub.SetAutoAdjustGraphics(true);
    RunFramesOf(*engine, 1.0 / 30.0, 3.05);  // 30 fps on a 60 Hz display: too slow
    EXPECT_EQ(slider.value, 1.0f);
    // Time for about three more steps, though only one is left before the minimum.
    RunFramesOf(*engine, 1.0 / 30.0, 9.0);
    EXPECT_EQ(slider.value, 0.0f) << "never below the slider's minimum";
    EXPECT_EQ(engine->GetPrefs().GetInt("LightResolution"), 0);

    // Between 42 and 72 frames per second nothing changes.
    RunFramesOf(*engine, 1.0 / 50.0, 6.1);
    EXPECT_EQ(slider.value, 0.0f);

    hub.SetTimeScale(0.0f);
    // 100 frames per second is fast enough to raise the slider, so a value that stays at 0 shows
    // that the loop's wait stops with the time scale.
    RunFramesOf(*engine, 1.0 / 100.0, 10.0);
    EXPECT_EQ(slider.value, 0.0f) << "the loop waits in game time";
    hub.SetTimeScale(1.0f);
    // Room for about ten steps of three seconds, starting from 0.
    RunFramesOf(*engine, 1.0 / 100.0, 30.0);
    EXPECT_EQ(slider.value, slider.maxValue) << "fast frames raise it up to the maximum and no further";

    hub.autoGraphicsToggle->SetIsOn(false);
    EXPECT_EQ(engine->GetPrefs().GetInt("AutoGraphicsIsOff"), 1);
    // Slow frames again, for longer than two steps: with the toggle off the slider must not move.
    RunFramesOf(*engine, 1.0 / 30.0, 7.0);
    EXPECT_EQ(slider.value, slider.maxValue);
}

TEST(HubSettingsTest, StartUpAppliesTheStoredSettingsAgain) {
    auto prefs = std::make_unique<PreferenceStore>();
    // The entries ending in Off are inverted: 1 switches a feature off, and 0 or no entry leaves
    // it on. The numeric settings come in pairs, a value and a Changed entry that marks it as
    // chosen.
    prefs->SetInt("SoundOff", 1);
    prefs->SetInt("ChangedLightResolution", 1);
    prefs->SetInt("LightResolution", 1);
    prefs->SetInt("ChangedTargetFramerate", 1);
    prefs->SetInt("TargetFramerate", 60);
    prefs->SetInt("AutoGraphicsIsOff", 1);
    auto engine = StartedBefore(std::move(prefs));
    UserInterface& hub = Hub();
    EXPECT_EQ(engine->GetAudio().MasterVolume(), 0.0f);
    ExpectIcons(hub.soundImages, hub.soundOffIcon);
    EXPECT_EQ(hub.lightResolutionSlider->value, 1.0f);
    EXPECT_EQ(engine->GetGraphics().QualityLevel(), 1);
    EXPECT_EQ(hub.targetFramerateSlider->value, 60.0f);
    EXPECT_FALSE(engine->GetGraphics().VSync());
    EXPECT_EQ(engine->GetGraphics().TargetFrameRate(), 60);
    EXPECT_EQ(hub.targetFramerateText->text, "FPS: 60");
    EXPECT_FALSE(hub.autoAdjustGraphics);
    EXPECT_FALSE(hub.autoGraphicsToggle->isOn);
}

// The window's --quality and --fps measure one setting for the whole run, whatever the stored settings and the
// automatic adjustment would choose.
TEST(HubSettingsTest, AFixedQualityAndFrameRateOutlastTheStoredSettingsAndTheAdjustment) {
    auto prefs = std::make_unique<PreferenceStore>();
    prefs->SetInt("PlayedBefore", 1);
    prefs->SetInt("ChangedLightResolution", 1);
    prefs->SetInt("LightResolution", 1);
    prefs->SetInt("ChangedTargetFramerate", 1);
    prefs->SetInt("TargetFramerate", 60);
    auto engine = MakeGameEngine({.prefs = std::move(prefs)});
    GraphicsSettings& graphics = engine->GetGraphics();
    // Fixed before the scene starts, because starting applies the stored level 1 and rate 60,
    // which must not win over these.
    graphics.FixQualityLevel(3);
    graphics.FixFrameRate(144);
    graphics.SetRefreshRate(60);
    StartScene(*engine, "shell/Level1");
    RunFramesOf(*engine, 1.0 / 20.0, 30.0);  // slow frames: the adjustment would lower the quality
    // The slider went from the stored 1 down to 0 while the quality stayed at 3, so the adjustment
    // moves its control but cannot reach a fixed level.
    EXPECT_EQ(Hub().lightResolutionSlider->value, 0.0f) << "the adjustment ran";
    EXPECT_EQ(graphics.QualityLevel(), 3);
    EXPECT_FALSE(graphics.VSync());
    EXPECT_EQ(graphics.TargetFrameRate(), 144);
}

TEST(HubSettingsTest, TheGhostToggleIsStoredAndRestoredAtStartUp) {
    auto engine = StartedBefore();
    UserInterface& hub = Hub();
    // With no GhostOff entry the ghost is on; without that, the switch below would prove nothing.
    ASSERT_TRUE(hub.ghostToggle->isOn);
    hub.ghostToggle->SetIsOn(false);
    EXPECT_FALSE(hub.ghost);
    EXPECT_EQ(engine->GetPrefs().GetInt("GhostOff"), 1);

    auto prefs = std::make_unique<PreferenceStore>();
    prefs->SetInt("GhostOff", 1);
    auto again = StartedBefore(std::move(prefs));
    // Hub() is asked again because `hub` was taken from the first engine, which is still alive
    // here.
    EXPECT_FALSE(Hub().ghost);
    EXPECT_FALSE(Hub().ghostToggle->isOn);
}

// One device with the camera zoom and the light resolution index that its first start should
// store.
struct FirstStartCase {
    DeviceKind device;
    float zoom;
    int lightResolution;
};

TEST(HubSettingsTest, TheFirstStartWritesTheDefaultsOfTheDevice) {
    const FirstStartCase cases[] = {
        {DeviceKind::Desktop, 0.0f, 2}, {DeviceKind::Handheld, -1.0f, 2}, {DeviceKind::Console, 0.0f, 3}};
    for (const FirstStartCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.device));
        // Without a store from the test there is no PlayedBefore entry, so the start counts as the
        // first.
        auto engine = MakeGameEngine({.device = c.device, .prefs = nullptr});
        StartScene(*engine, "shell/Level1");
        UserInterface& hub = Hub();
        PreferenceStore& prefs = engine->GetPrefs();
        EXPECT_EQ(prefs.GetInt("PlayedBefore"), 1);
        EXPECT_FLOAT_EQ(prefs.GetFloat("CameraZoom"), c.zoom);
        EXPECT_FLOAT_EQ(hub.cameraZoomSlider->value, c.zoom);
        EXPECT_EQ(prefs.GetInt("LightResolution"), c.lightResolution);
        // The defaults are marked as changed too, in the same form as a player's choice, so a
        // later start restores them the same way.
        EXPECT_EQ(prefs.GetInt("ChangedLightResolution"), 1);
        // The slider's maximum is the stored form of VSync, hence the text and the graphics state
        // checked below.
        EXPECT_EQ(prefs.GetInt("TargetFramerate"), static_cast<int>(hub.targetFramerateSlider->maxValue));
        EXPECT_EQ(prefs.GetInt("ChangedTargetFramerate"), 1);
        EXPECT_EQ(prefs.GetInt("AutoGraphicsIsOff"), 0);
        EXPECT_EQ(prefs.GetInt("ParticlesOff"), 0);
        EXPECT_EQ(hub.targetFramerateText->text, "FPS: VSYNC");
        EXPECT_TRUE(engine->GetGraphics().VSync());
        EXPECT_TRUE(hub.autoAdjustGraphics);
        EXPECT_TRUE(EventsOfType(*engine, "vibration").empty()) << "vibration was on already";
    }
}

TEST(HubSettingsTest, ResettingTurnsSoundAndVibrationBackOnWithOneConfirmation) {
    auto prefs = std::make_unique<PreferenceStore>();
    prefs->SetInt("SoundOff", 1);
    prefs->SetInt("VibrationOff", 1);
    prefs->SetInt("ParticlesOff", 1);
    auto engine = StartedBefore(std::move(prefs));
    UserInterface& hub = Hub();
    hub.ResetDefaultSettings();
    EXPECT_EQ(engine->GetAudio().MasterVolume(), 1.0f);
    EXPECT_EQ(engine->GetPrefs().GetInt("SoundOff"), 0);
    EXPECT_TRUE(hub.vibration);
    // The confirmation comes only when vibration goes from off to on. The second reset finds it on
    // already, so the count stays at 1.
    EXPECT_EQ(EventsOfType(*engine, "vibration").size(), 1u);
    EXPECT_TRUE(hub.particles);
    EXPECT_TRUE(hub.particlesToggle->isOn);
    // A reset has to set states, not flip them; flipping would switch sound and vibration off
    // again here.
    hub.ResetDefaultSettings();  // applying twice gives the same
    EXPECT_EQ(EventsOfType(*engine, "vibration").size(), 1u);
    EXPECT_EQ(engine->GetAudio().MasterVolume(), 1.0f);
}

}  // namespace
}  // namespace leapling
