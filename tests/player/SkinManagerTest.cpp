/*
 * Tests how a skin is chosen, saved and worn, how the selection screen is left, and when footsteps
 * sound. A test stores its preferences first, starts a scene, feeds input and steps frames by
 * hand, then reads the scene's objects, the hub and the event list. The helpers look objects up in
 * the engine's current world at the time of the call, so what they return belongs to the scene
 * then loaded.
 */
#include "player/SkinManager.h"

#include "audio/AudioManager.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputNames.h"
#include "engine/save/PreferenceStore.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace leapling {
namespace {

using test::Hub;
using test::RunSeconds;

// These texts serve both as object names in the scenes and as values stored under "skinName".
const char* const kSkins[] = {"Skin0", "Skin1", "Skin2", "Skin3"};

// Which of the hero's skins are switched on, by name.
std::vector<std::string> WornSkins(Engine& engine) {
    std::vector<std::string> worn;
    for (const char* skin : kSkins) {
        // The search has to reach inactive objects as well: a skin that is switched off is still
        // expected to exist, and a missing one fails the test. The result keeps the order of
        // kSkins, so callers can compare whole lists.
        SceneObject* object = engine.GetWorld().FindObject(skin, true);
        EXPECT_NE(object, nullptr) << skin;
        if (object != nullptr && object->IsActiveSelf()) worn.push_back(skin);
    }
    return worn;
}

void HoldKey(Engine& engine, const char* keyName, bool down) {
    // The name must be one that InputNames knows, because the optional is dereferenced directly.
    engine.GetInput().Feed(InputEvent::Key(*InputNames::KeyFromName(keyName), down));
}

// Needs a scene that holds a SkinManager. It is looked up on each call, as a scene change replaces
// the objects.
SkinManager& Skins(Engine& engine) { return *engine.GetWorld().FindObjectOfType<SkinManager>(); }

TEST(SkinManagerTest, TheHeroWearsOnlyTheSavedSkin) {
    struct Case {
        const char* saved;
        std::vector<std::string> worn;
    };
    const Case cases[] = {
        {"Skin1", {"Skin1"}},
        {"", {}},       // nothing chosen yet
        {"Skin9", {}},  // a name no skin carries
        {"skin1", {}},  // names are compared exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        auto engine = test::MakeGameEngine();
        // Stored before the scene starts, so that the hero is dressed from it. With "Skin9" all
        // four skin objects are found but none is active, which gives the empty list.
        engine->GetPrefs().SetString("skinName", c.saved);
        test::StartScene(*engine, "player/RunToWall");
        EXPECT_EQ(WornSkins(*engine), c.worn);
    }
}

TEST(SkinManagerTest, ASkinChosenInTheSelectionIsWornInTheNextScenesAndAfterAReload) {
    auto engine = test::MakeGameEngine();
    test::StartAssetScene(*engine, "SkinSelection");
    ASSERT_EQ(Hub().currentSceneName, "SkinSelection");
    // The selection's previews are never switched on or off; the first skin's button has the focus, so its
    // preview runs.
    EXPECT_EQ(WornSkins(*engine), std::vector<std::string>(std::begin(kSkins), std::end(kSkins)));
    // Lets the interface run before the Animate flags are read.
    test::RunFrames(*engine, 2);
    for (const char* skin : kSkins) {
        EXPECT_EQ(engine->GetWorld().FindObject(skin)->GetComponent<Animator>()->GetBool("Animate"),
                  std::string(skin) == "Skin0")
            << skin;
    }
    // Starting one preview has to stop the one that was running, hence the check on both.
    Skins(*engine).EnableAnimation("Skin2");
    EXPECT_TRUE(engine->GetWorld().FindObject("Skin2")->GetComponent<Animator>()->GetBool("Animate"));
    EXPECT_FALSE(engine->GetWorld().FindObject("Skin0")->GetComponent<Animator>()->GetBool("Animate"));

    // The mode is set before the skin because SetSkin begins the way out of the selection, and in
    // this mode that leads to the map.
    Hub().SetSelectedMode("Story");
    Skins(*engine).SetSkin("Skin2");
    EXPECT_EQ(engine->GetPrefs().GetString("skinName"), "Skin2");
    EXPECT_EQ(Hub().previousSceneName, "SkinSelection");
    EXPECT_FALSE(test::Shown(Hub().backButton));
    EXPECT_GE(test::RunUntilScene(*engine, "Map", 2.0), 0) << "the fade-out leads on to the map";

    // The second visit loads the same scene afresh, so the skin has to come from the saved name
    // and not from an object left over from the first.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        test::StartScene(*engine, "player/RunToWall");
        EXPECT_EQ(WornSkins(*engine), std::vector<std::string>{"Skin2"});
    }
}

TEST(SkinManagerTest, EscapeOrTheEastButtonGoesStraightBackToTheTitleScreen) {
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "gamepad button 1" : "Escape");
        auto engine = test::MakeGameEngine();
        test::StartAssetScene(*engine, "SkinSelection");
        // A stopped clock shows two things at once: the button works while the game stands still,
        // and leaving sets the scale back to 1.
        engine->GetTime().SetTimeScale(0.0f);
        if (pad) {
            engine->GetInput().Feed(InputEvent::PadConnected(0, "Pad"));
            engine->GetInput().Feed(InputEvent::PadButtonChange(0, 1, true));
        } else {
            HoldKey(*engine, "Escape", true);
        }
        // The press is handled in this frame, which already restores the time scale; the title
        // screen is checked after the next one.
        engine->RunFrame(1.0 / 60.0);
        EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
        engine->RunFrame(1.0 / 60.0);
        EXPECT_EQ(engine->GetScenes().ActiveSceneName(), "MainMenu") << "at once, without a fade";
        EXPECT_TRUE(test::Shown(Hub().mainMenuTexts)) << "the title screen waits for a key again";
        EXPECT_FALSE(Hub().pressedStart);
    }
}

TEST(SkinManagerTest, FootstepsSoundAndVibrateOnTheRunningAnimationsMarkedFramesOnly) {
    for (const bool vibrationOn : {true, false}) {
        SCOPED_TRACE(vibrationOn ? "vibration on" : "vibration off");
        auto engine = test::MakeGameEngine();
        engine->GetPrefs().SetString("skinName", "Skin0");
        // Not a first start, which would put the default settings over the stored ones.
        engine->GetPrefs().SetInt("PlayedBefore", 1);
        // The stored flag is inverted: 0 leaves vibration on, 1 turns it off.
        engine->GetPrefs().SetInt("VibrationOff", vibrationOn ? 0 : 1);
        test::StartScene(*engine, "player/RunToWall");
        RunSeconds(*engine, 1.0);  // landed and standing
        // Filters the whole event list on each call, so the result grows over the test and callers
        // compare sizes to spot a new step.
        const auto steps = [&engine] {
            std::vector<GameEvent> found;
            for (const GameEvent& event : test::EventsOfType(*engine, "sound")) {
                if (event.name == "Step") found.push_back(event);
            }
            return found;
        };
        ASSERT_TRUE(steps().empty()) << "standing still";

        HoldKey(*engine, "Right", true);
        std::vector<float> pitches;
        AudioSource* stepSource = AudioManager::instance->Sounds[2].Source.Get();
        ASSERT_EQ(AudioManager::instance->Sounds[2].Name, "Step");
        // 72 frames at 60 per second are 1.2 s, enough for the steps at 0, 0.3, 0.6 and 0.9 s.
        for (int frame = 0; frame < 72; ++frame) {
            const size_t before = steps().size();
            engine->RunFrame(1.0 / 60.0);
            // The pitch is read right after the frame that logged a step, because the next step
            // uses the same source and would replace it.
            if (steps().size() > before) pitches.push_back(stepSource->pitch);
        }
        HoldKey(*engine, "Right", false);
        const auto running = steps();
        // A foot down at the start of the run and every 0.3 s after: 0, 0.3, 0.6, 0.9 s.
        ASSERT_EQ(running.size(), 4u);
        // 0.3 s at 60 frames per second is 18 frames; one frame of rounding either way is
        // accepted.
        for (size_t i = 1; i < running.size(); ++i) EXPECT_NEAR(running[i].frame - running[i - 1].frame, 18, 1);
        for (const float pitch : pitches) {
            EXPECT_GE(pitch, 0.9f);
            EXPECT_LE(pitch, 1.1f);
        }
        EXPECT_NE(pitches.front(), pitches.back()) << "every step draws a new pitch";
        const auto vibrations = test::EventsOfType(*engine, "vibration");
        // Counting just the events with value 10 keeps a vibration of another strength out of the
        // total.
        const size_t stepVibrations = static_cast<size_t>(std::count_if(
            vibrations.begin(), vibrations.end(), [](const GameEvent& event) { return event.value == 10.0; }));
        EXPECT_EQ(stepVibrations, vibrationOn ? 4u : 0u);

        // The run slows to a stop over a few frames (the axis eases back to 0); then the steps stop.
        RunSeconds(*engine, 1.0);
        // The count is taken after the second in which the run eases out, so a late step during
        // the slowdown is not mistaken for one while standing.
        const size_t stopped = steps().size();
        RunSeconds(*engine, 1.0);
        EXPECT_EQ(steps().size(), stopped) << "no steps once standing";
    }
}

}  // namespace
}  // namespace leapling
