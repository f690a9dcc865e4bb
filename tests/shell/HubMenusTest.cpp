// The hub's menus driven by keys as a player does, with their real actions: one key reaches only the menu on
// top, Back leaves every screen, menu sounds, and the suit screen's first focus.

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueManager.h"
#include "engine/content/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputNames.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "shell/SavedState.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace leapling {
namespace {

using test::Hub;
using test::MakeGameEngine;
using test::PressKey;
using test::RunSeconds;
using test::Shown;

// The keys go out strictly in list order, so the position of a "Return" decides which button it
// lands on: {"Down", "Return"} presses the button one step below the focus.
void PressKeys(Engine& engine, const std::vector<const char*>& keys) {
    for (const char* key : keys) PressKey(engine, key);
}

// Press and release are fed before separate frames, so the first frame sees the button held and
// the second sees it up; a later press of the same button then counts as new. The events name pad
// 0, which the tests here connect with PadConnected before calling this.
void PressPad(Engine& engine, PadButton button) {
    engine.GetInput().Feed(InputEvent::PadButtonChange(0, static_cast<int>(button), true));
    engine.RunFrame(1.0 / 60.0);
    engine.GetInput().Feed(InputEvent::PadButtonChange(0, static_cast<int>(button), false));
    engine.RunFrame(1.0 / 60.0);
}

// The menu is found from its frame rate text, two parents up, so moving that text to another depth
// in the hierarchy makes this return a different object. A scene with the hub has to be started
// first.
SceneObject& SettingsMenu() { return Hub().targetFramerateText->GetTransform().Parent()->Parent()->Owner(); }

// With no selection this gives "nothing" instead of following a null pointer, so a comparison
// fails with a readable name and a test can also expect that no button has the focus.
std::string Focused(Engine& engine) {
    const Selectable* focus = engine.GetUi().Selected();
    return focus != nullptr ? focus->GetObject().Name() : "nothing";
}

// The title screen's first key opens the button panel; two steps down is OPTIONS.
void OpenOptions(Engine& engine) {
    test::StartAssetScene(engine, "MainMenu");
    PressKeys(engine, {"Return", "Down", "Down"});
    // Return would press whatever has the focus, so the button is checked first. From the story
    // button the two steps pass the speedrun button and end here; a reordered panel fails on this
    // line rather than later in a caller.
    ASSERT_EQ(Focused(engine), "OptionsButton");
    PressKey(engine, "Return");
    ASSERT_TRUE(SettingsMenu().IsActiveSelf());
}

// In a level, pause, then one step down to OPTIONS and press it.
void OpenSettingsOverPause(Engine& engine) {
    test::StartScene(engine, "shell/Level1");
    PressKey(engine, "Escape");
    RunSeconds(engine, 0.3);
    PressKeys(engine, {"Down", "Return"});
    ASSERT_TRUE(SettingsMenu().IsActiveSelf());
}

// Three key walks, each ending in a Return that would do something noticeable if the keys also
// moved the focus of the menu underneath: resume the level, quit the game or choose a mode.
TEST(HubMenusTest, KeysPressedInTheSettingsNeverReachTheMenuBehindIt) {
    {
        SCOPED_TRACE("pause, settings, Down x3, Return");
        auto engine = MakeGameEngine();
        // A failed ASSERT inside a helper returns from the helper alone; the wrapper ends this
        // test too, so the keys below are not sent to the wrong screen.
        ASSERT_NO_FATAL_FAILURE(OpenSettingsOverPause(*engine));
        PressKeys(*engine, {"Down", "Down", "Down", "Return"});
        // The time scale tells whether the pause still holds: it is 0 while paused and goes back
        // to 1 when the pause menu closes.
        EXPECT_EQ(engine->GetTime().TimeScale(), 0.0f) << "RESUME behind the settings was pressed";
        EXPECT_TRUE(SettingsMenu().IsActiveSelf());
    }
    {
        SCOPED_TRACE("options, Down x9, Up, Return");
        auto engine = MakeGameEngine();
        OpenOptions(*engine);
        for (int i = 0; i < 9; ++i) PressKey(*engine, "Down");
        PressKeys(*engine, {"Up", "Return"});
        EXPECT_FALSE(engine->QuitRequested()) << "EXIT behind the settings was pressed";
    }
    {
        SCOPED_TRACE("options, Down x3, Return");
        auto engine = MakeGameEngine();
        OpenOptions(*engine);
        PressKeys(*engine, {"Down", "Down", "Down", "Return"});
        // A mode button starts a fade-out of about half a second before the next scene loads, so
        // one second is long enough for a wrong press to show up as a scene change.
        RunSeconds(*engine, 1.0);
        EXPECT_TRUE(Hub().selectedMode.empty()) << "a mode button behind the settings was pressed";
        EXPECT_EQ(engine->GetScenes().ActiveSceneName(), "MainMenu");
    }
}

TEST(HubMenusTest, InPlayTheDirectionKeysMoveNoFocusAndReturnDoesNotPause) {
    auto engine = MakeGameEngine();
    test::StartScene(*engine, "shell/Level1");
    engine->GetInput().Feed(InputEvent::PadConnected(0, "Test Pad"));
    PressKeys(*engine, {"Right", "Left", "Up", "Down", "D", "W"});
    PressPad(*engine, PadButton::DpadUp);
    EXPECT_EQ(Focused(*engine), "nothing");
    PressKey(*engine, "Return");
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(Hub().pauseMenu));
    // Sounds of the level itself may occur; just the names starting with "Ui" belong to the menus.
    for (const GameEvent& event : test::EventsOfType(*engine, "sound")) {
        EXPECT_FALSE(event.name.starts_with("Ui")) << "a menu sound in play: " << event.name;
    }
}

TEST(HubMenusTest, ClosingTheSettingsGivesTheFocusBackToTheButtonThatOpenedIt) {
    {
        SCOPED_TRACE("main menu");
        auto engine = MakeGameEngine();
        OpenOptions(*engine);
        PressKey(*engine, "Backspace");
        EXPECT_FALSE(SettingsMenu().IsActiveSelf());
        EXPECT_EQ(Focused(*engine), "OptionsButton");
    }
    {
        SCOPED_TRACE("pause menu");
        auto engine = MakeGameEngine();
        ASSERT_NO_FATAL_FAILURE(OpenSettingsOverPause(*engine));
        engine->GetInput().Feed(InputEvent::PadConnected(0, "Test Pad"));
        PressPad(*engine, PadButton::East);
        EXPECT_FALSE(SettingsMenu().IsActiveSelf());
        EXPECT_EQ(Focused(*engine), "SettingsButton");
        // One Back closes the top menu alone: the settings go and the pause menu below them stays
        // open.
        EXPECT_TRUE(Shown(Hub().pauseMenu));
    }
}

// Back (Escape, Backspace, the gamepad's east button) on each screen.
TEST(HubMenusTest, BackLeavesEveryScreenTheSameWay) {
    // open brings a fresh engine to the screen under test; expect runs after Back has been pressed
    // and one more frame has passed.
    struct Case {
        const char* name;
        std::function<void(Engine&)> open;
        std::function<void(Engine&)> expect;
    };
    const std::vector<Case> cases{
        {"suit screen to the title screen", [](Engine& engine) { test::StartAssetScene(engine, "SkinSelection"); },
         [](Engine& engine) {
             EXPECT_EQ(engine.GetScenes().ActiveSceneName(), "MainMenu");
             EXPECT_TRUE(Shown(Hub().mainMenuTexts));
         }},
        {"map (started on its own) to the title screen", [](Engine& engine) { test::StartAssetScene(engine, "Map"); },
         [](Engine& engine) { EXPECT_EQ(engine.GetScenes().ActiveSceneName(), "MainMenu"); }},
        {"map to the suit screen it was entered from",
         [](Engine& engine) {
             test::StartAssetScene(engine, "Map");
             // Starting the map directly does not record the suit screen as the previous scene, so
             // it is set by hand. Without it Back would lead to the main menu, as in the case
             // above.
             Hub().SetPreviousSceneName("SkinSelection");
         },
         [](Engine& engine) { EXPECT_EQ(engine.GetScenes().ActiveSceneName(), "SkinSelection"); }},
        {"settings over the map close, the map stays",
         [](Engine& engine) {
             test::StartAssetScene(engine, "Map");
             Hub().mapSettingsButton->GetComponent<Button>()->Click();
             engine.RunFrame(1.0 / 60.0);
         },
         [](Engine& engine) {
             EXPECT_FALSE(SettingsMenu().IsActiveSelf());
             EXPECT_EQ(engine.GetScenes().ActiveSceneName(), "Map");
             // The map's own back button still showing, with the map still active, means the same
             // press did not also leave the map.
             EXPECT_TRUE(Shown(Hub().backButton));
         }},
        {"pause menu closes",
         [](Engine& engine) {
             test::StartScene(engine, "shell/Level1");
             PressKey(engine, "Escape");
         },
         [](Engine& engine) {
             // Time has to be running again already, while the menu gets another 0.3 s to
             // disappear.
             EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
             RunSeconds(engine, 0.3);
             EXPECT_FALSE(Shown(Hub().pauseMenu));
         }},
        {"finish menu to the map",
         [](Engine& engine) {
             test::StartScene(engine, "shell/Level1");
             Hub().SetTimeScale(0.0f);
             Hub().FinishLevel();
             // The map button appears some seconds after the finish, not at once, so the wait has
             // to outlast that delay before Back is tried.
             RunSeconds(engine, 8.0);
             ASSERT_TRUE(Shown(Hub().finishLevelMenuMapButton));
         },
         [](Engine& engine) { EXPECT_GT(test::RunUntilScene(engine, "Map", 3.0), -1); }},
    };
    // Six screens by three inputs make 18 runs, each with its own engine, so no focus or scene
    // carries over from one to the next.
    for (const Case& c : cases) {
        for (const char* back : {"Escape", "Backspace", "pad east"}) {
            SCOPED_TRACE(std::string(c.name) + " by " + back);
            auto engine = MakeGameEngine();
            engine->GetInput().Feed(InputEvent::PadConnected(0, "Test Pad"));
            c.open(*engine);
            // Converting to std::string compares the characters; == on two const char pointers
            // would compare addresses. "pad east" is a label for this branch, not a key name.
            if (std::string(back) == "pad east") {
                PressPad(*engine, PadButton::East);
            } else {
                PressKey(*engine, back);
            }
            // A scene load asked for by Back takes effect when a frame runs, so this leaves room
            // for it before expect reads the active scene.
            engine->RunFrame(1.0 / 60.0);
            c.expect(*engine);
        }
    }
}

TEST(HubMenusTest, ThePauseMenuOpensOverADialogueAndGivesItTheFocusBackOnClosing) {
    auto engine = MakeGameEngine();
    test::StartScene(*engine, "shell/Level1");
    engine->GetInput().Feed(InputEvent::PadConnected(0, "Test Pad"));
    SceneObject& box = Hub().GetTransform().Find("DialogueBox")->Owner();
    box.GetComponent<DialogueManager>()->StartDialogue({"GUIDE", {"One.", "Two."}});
    RunSeconds(*engine, 0.1);
    // The dialogue must hold the focus before the pause, or the last check would not show that it
    // was given back.
    ASSERT_EQ(Focused(*engine), "NextButton");
    PressKey(*engine, "Escape");
    EXPECT_TRUE(Shown(Hub().pauseMenu));
    EXPECT_EQ(Focused(*engine), "ResumeButton");
    PressKey(*engine, "Escape");
    RunSeconds(*engine, 0.3);
    EXPECT_FALSE(Shown(Hub().pauseMenu));
    // The dialogue is still open, so neither Escape was taken as an answer to it.
    EXPECT_TRUE(box.IsActiveSelf());
    EXPECT_EQ(Focused(*engine), "NextButton");
}

TEST(HubMenusTest, ADirectionKeyTappedWithinOneFrameStillMovesTheFocus) {
    auto engine = MakeGameEngine();
    test::StartAssetScene(*engine, "MainMenu");
    PressKey(*engine, "Return");
    ASSERT_EQ(Focused(*engine), "StoryButton");
    // A window gets the press and the release of a quick tap before the same frame.
    const int down = *InputNames::KeyFromName("Down");
    engine->GetInput().Feed(InputEvent::Key(down, true));
    engine->GetInput().Feed(InputEvent::Key(down, false));
    // Both events are already in when this frame runs, so the key is up again by then. A focus
    // move based on the held state alone would miss the tap; the press itself has to count, and it
    // moves one step, from the story to the speedrun button.
    engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(Focused(*engine), "SpeedrunButton");
}

TEST(HubMenusTest, FocusMovesAndPressesPlayTheMenuSounds) {
    auto engine = MakeGameEngine();
    test::StartAssetScene(*engine, "MainMenu");
    PressKey(*engine, "Return");
    // The list is rebuilt from the engine's event log, which is not cleared in this test, so the
    // expectations add up: two moves, then the same two followed by the confirm.
    auto menuSounds = [&engine] {
        std::vector<std::string> names;
        for (const GameEvent& event : test::EventsOfType(*engine, "sound")) {
            if (event.name.starts_with("Ui")) names.push_back(event.name);
        }
        return names;
    };
    EXPECT_TRUE(menuSounds().empty()) << "the key that opens the menu moves no focus";
    PressKeys(*engine, {"Down", "Down"});
    EXPECT_EQ(menuSounds(), (std::vector<std::string>{"UiMove", "UiMove"}));
    PressKey(*engine, "Return");
    EXPECT_EQ(menuSounds(), (std::vector<std::string>{"UiMove", "UiMove", "UiConfirm"}));
    PressKey(*engine, "Escape");
    EXPECT_EQ(menuSounds().back(), "UiConfirm") << "Back presses the settings' close button";
}

TEST(HubMenusTest, TheSuitScreenStartsOnTheSuitWorn) {
    for (const char* worn : {"", "Skin0", "Skin2", "Skin3"}) {
        SCOPED_TRACE(worn);
        auto engine = MakeGameEngine();
        // The name is stored before the scene starts, because the screen picks its first focus
        // from it while being set up.
        engine->GetPrefs().SetString(SavedState::kSkinName, worn);
        test::StartAssetScene(*engine, "SkinSelection");
        // The expected button is the stored name plus "Button", so "Skin2" gives "Skin2Button"; an
        // empty name is expected to fall back to "Skin0Button".
        const std::string expected = std::string(worn).empty() ? "Skin0Button" : std::string(worn) + "Button";
        EXPECT_EQ(Focused(*engine), expected);
    }
}

}  // namespace
}  // namespace leapling
