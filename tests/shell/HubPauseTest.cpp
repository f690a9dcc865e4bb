/*
 * Drives the hub's pause menu and speedrun through a real engine: each test builds an engine,
 * starts a scene, feeds input or calls the hub directly, then runs frames and reads the hub, the
 * UI and the time scale. Pausing is seen as two facts that part during closing, a time scale of
 * zero and a visible menu, so the tests check them separately. The speedrun tests share the clock,
 * death count and stored record, and follow them across level loads. Input has no effect until
 * frames run, so the order of feeding, running and checking matters.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

using test::Hub;
using test::MakeGameEngine;
using test::PressKey;
using test::RunFrames;
using test::RunSeconds;
using test::RunUntilScene;
using test::Shown;
using test::StartScene;

// Press and release get a frame each, so the engine sees the button go down and come up again;
// without the second frame a following press of the same button could merge with this one. Pad 0
// is announced on every call, so tests need no pad setup of their own.
void PressPad(Engine& engine, int button) {
    engine.GetInput().Feed(InputEvent::PadConnected(0, "Test Pad"));
    engine.GetInput().Feed(InputEvent::PadButtonChange(0, button, true));
    RunFrames(engine, 1);
    engine.GetInput().Feed(InputEvent::PadButtonChange(0, button, false));
    RunFrames(engine, 1);
}

// Both halves are needed: while the closing animation plays the menu is still shown but time
// already runs at 1, and that does not count as paused.
bool Paused(Engine& engine) { return engine.GetTime().TimeScale() == 0.0f && Shown(Hub().pauseMenu); }

TEST(HubPauseTest, EscapeOpensThePauseMenuAndClosesItThroughItsAnimation) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Level1");
    UserInterface& hub = Hub();
    RunFrames(*engine, 30);
    EXPECT_FALSE(engine->GetUi().PointerVisible());

    PressKey(*engine, "Escape");
    ASSERT_TRUE(Paused(*engine));
    EXPECT_FALSE(hub.countingTime);
    EXPECT_TRUE(engine->GetUi().PointerVisible());
    // Fatal on purpose, because the next line dereferences the selection.
    ASSERT_NE(engine->GetUi().Selected(), nullptr);
    EXPECT_EQ(&engine->GetUi().Selected()->GetObject(), hub.resumeButton.Get());
    // The exact comparison after a second of frames works because a stopped clock adds nothing at
    // all, not merely very little.
    const float pausedAt = hub.currentTime;
    RunSeconds(*engine, 1.0);
    EXPECT_EQ(hub.currentTime, pausedAt) << "the clock stands still while paused";

    PressKey(*engine, "Escape");
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(Shown(hub.pauseMenu)) << "the menu plays its closing animation first";
    EXPECT_TRUE(hub.countingTime);
    EXPECT_FALSE(engine->GetUi().PointerVisible());
    EXPECT_EQ(engine->GetUi().Selected(), nullptr);
    // Long enough for the closing animation to end; the clock is counting again meanwhile, hence
    // the greater time expected below.
    RunSeconds(*engine, 0.3);
    EXPECT_FALSE(Shown(hub.pauseMenu)) << "Deactivate at the end of the closing animation";
    EXPECT_GT(hub.currentTime, pausedAt);

    // The menu opens again, fresh, and its resume button closes it.
    PressKey(*engine, "Escape");
    ASSERT_TRUE(Paused(*engine));
    RunSeconds(*engine, 0.3);
    // Submit acts on the selected widget, so this also proves that reopening put the focus back on
    // the resume button.
    engine->GetUi().Submit();
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    RunSeconds(*engine, 0.3);
    EXPECT_FALSE(Shown(hub.pauseMenu));
}

TEST(HubPauseTest, GamepadStartOpensAndClosesTheEastButtonOnlyCloses) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Level1");
    PressPad(*engine, 1);
    EXPECT_FALSE(Paused(*engine)) << "east never opens";
    PressPad(*engine, 7);
    EXPECT_TRUE(Paused(*engine));
    PressPad(*engine, 1);
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    // Lets the menu finish closing first; a pause input during the animation would close it again
    // instead of opening it.
    RunSeconds(*engine, 0.3);
    PressPad(*engine, 7);
    EXPECT_TRUE(Paused(*engine));
    PressPad(*engine, 7);
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
}

TEST(HubPauseTest, APauseKeyDuringTheClosingAnimationClosesAgainInsteadOfReopening) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Level1");
    PressKey(*engine, "Escape");
    // The second press starts the closing animation, so the third one arrives while the menu is
    // visible but time is running.
    PressKey(*engine, "Escape");
    ASSERT_TRUE(Shown(Hub().pauseMenu));
    PressKey(*engine, "Escape");
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    RunSeconds(*engine, 0.3);
    EXPECT_FALSE(Shown(Hub().pauseMenu));
}

TEST(HubPauseTest, ThePauseMenusMapButtonLeavesTheLevelAndARun) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Level1");
    UserInterface& hub = Hub();
    hub.speedrun = true;
    PressKey(*engine, "Escape");
    // The path is relative to the pause menu and the result is dereferenced unchecked, so renaming
    // the panel or button in the prefab breaks this test here.
    SceneObject& mapButton = hub.pauseMenu->GetTransform().Find("Panel/MapButton")->Owner();
    mapButton.GetComponent<Button>()->Click();
    EXPECT_FALSE(hub.speedrun);
    ASSERT_GT(RunUntilScene(*engine, "Map", 1.0), 0);
    EXPECT_FALSE(Shown(hub.pauseMenu));
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
}

TEST(HubPauseTest, EscapeClosesTheSettingsOverThePauseMenuFirstThenThePauseMenu) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Level1");
    UserInterface& hub = Hub();
    PressKey(*engine, "Escape");
    auto* settingsButton = hub.pauseMenu->GetTransform().Find("Panel/SettingsButton")->Owner().GetComponent<Button>();
    settingsButton->Select();
    engine->GetUi().Submit();
    // The settings menu is reached by climbing two parents up from its framerate text, so this
    // line depends on that nesting.
    SceneObject& settings = hub.targetFramerateText->GetTransform().Parent()->Parent()->Owner();
    ASSERT_TRUE(settings.IsActiveSelf());
    PressKey(*engine, "Escape");
    EXPECT_FALSE(settings.IsActiveSelf());
    EXPECT_TRUE(Paused(*engine)) << "one key closes one menu";
    EXPECT_EQ(engine->GetUi().Selected(), settingsButton) << "the focus goes back to the button that opened it";
    PressKey(*engine, "Escape");
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
}

TEST(HubPauseTest, NoPauseOutsideLevelsDuringFadesOrAfterTheGoal) {
    for (const char* scene : {"shell/Map", "shell/MainMenu", "shell/FinalScene"}) {
        SCOPED_TRACE(scene);
        // A fresh engine for each scene, so no pause state or time scale carries over from the
        // scene before.
        auto engine = MakeGameEngine();
        StartScene(*engine, scene);
        PressKey(*engine, "Escape");
        PressPad(*engine, 7);
        EXPECT_FALSE(Shown(Hub().pauseMenu));
        EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    }
    {
        SCOPED_TRACE("death fade-out");
        auto engine = MakeGameEngine();
        StartScene(*engine, "shell/Level1");
        Hub().CallDeathFadeOut();
        PressKey(*engine, "Escape");
        EXPECT_FALSE(Shown(Hub().pauseMenu));
    }
    {
        SCOPED_TRACE("after the goal");
        auto engine = MakeGameEngine();
        StartScene(*engine, "shell/Level1");
        Hub().canPause = false;  // what the player does on touching the goal
        // Time is already stopped by this call, so the checks below look only at the menu; a time
        // scale of zero would prove nothing here.
        Hub().SetTimeScale(0.0f);
        Hub().FinishLevel();
        PressKey(*engine, "Escape");
        Hub().SwitchPause();  // the on-screen button is refused too
        EXPECT_FALSE(Shown(Hub().pauseMenu));
    }
}

// Finishes the level that is running, as the goal does, and waits for the next scene of the run.
void FinishAndWaitFor(Engine& engine, const std::string& next) {
    Hub().canPause = false;
    Hub().SetTimeScale(0.0f);
    Hub().FinishLevel();
    // A fatal failure leaves only this helper, and the calling test carries on with its next line.
    ASSERT_GT(RunUntilScene(engine, next, 4.0), 0) << next;
}

TEST(HubPauseTest, ASpeedrunRunsOneClockWithItsDeathsToTheBossStageAndKeepsTheBestTime) {
    // The stored record, and whether the run (about five seconds) replaces it.
    const std::pair<float, bool> records[] = {{0.0f, true}, {1.0f, false}, {1000.0f, true}};
    // The run lasts at least 1.5 + 2.9 = 4.4 seconds by the checks below. A stored 1 is therefore
    // faster and stays, 1000 is slower and gives way, and 0 stands for no record, so it is
    // replaced although it is the smaller number.
    for (const auto& [stored, replaced] : records) {
        SCOPED_TRACE(stored);
        // The record is stored before the engine exists, so the hub finds it at start-up; the
        // store is then moved into the engine and read back through GetPrefs.
        auto prefs = std::make_unique<PreferenceStore>();
        prefs->SetFloat("SpeedrunRecord", stored);
        auto engine = MakeGameEngine({.device = DeviceKind::Desktop, .prefs = std::move(prefs)});
        StartScene(*engine, "graph/SkinSelection");
        // This one reference is used through every level load of the run, so the hub must outlive
        // scene changes.
        UserInterface& hub = Hub();
        hub.SetSelectedMode("Speedrun");
        hub.CallFadeOut();
        ASSERT_GT(RunUntilScene(*engine, "Level1", 1.0), 0);
        EXPECT_EQ(hub.recordTimeText->text, UserInterface::FormatValueToTime(stored));

        // A death in the first level: the level restarts, the clock and the count go on.
        RunSeconds(*engine, 1.0);
        hub.AddDeathCount();
        hub.CallDeathFadeOut();
        RunSeconds(*engine, 1.0);
        EXPECT_EQ(hub.currentLives, 9) << "the level was loaded again";
        EXPECT_EQ(hub.currentDeathCount, 1);
        EXPECT_TRUE(hub.countingTime);

        FinishAndWaitFor(*engine, "Level21");
        // Clock on arrival in Level21, the base for the later checks: one second played here must
        // give more than +0.9, and two more in the boss stage more than +2.9, each leaving a tenth
        // of a second of slack.
        const float afterTwo = hub.currentTime;
        EXPECT_GT(afterTwo, 1.5f);
        hub.AddDeathCount();
        EXPECT_EQ(hub.deathCountText->text, "x2");
        EXPECT_EQ(hub.currentLives, 10);
        RunSeconds(*engine, 1.0);

        // The catalogue runs on through the other levels; the run jumps to its last level before the boss.
        hub.LoadScene(test::FixtureScene("graph/Level17"));
        // The short limit fits a direct load, which has no finish menu or fade to wait for.
        ASSERT_GT(RunUntilScene(*engine, "Level17", 0.1), 0);
        EXPECT_EQ(hub.currentDeathCount, 2);
        EXPECT_GT(hub.currentTime, afterTwo + 0.9f);
        EXPECT_TRUE(Shown(hub.speedrunText));

        FinishAndWaitFor(*engine, "BossStage");
        EXPECT_TRUE(hub.speedrun);
        RunSeconds(*engine, 2.0);
        hub.SetTimeScale(0.0f);
        hub.FinishLevel();  // the boss's defeat ends the run
        EXPECT_FALSE(hub.speedrun);
        EXPECT_FALSE(hub.countingTime);
        EXPECT_FALSE(Shown(hub.speedrunText));
        EXPECT_GT(hub.currentTime, afterTwo + 2.9f);
        EXPECT_FLOAT_EQ(engine->GetPrefs().GetFloat("SpeedrunRecord"), replaced ? hub.currentTime : stored);
        ASSERT_GT(RunUntilScene(*engine, "FinalScene", 4.0), 0);
    }
}

TEST(HubPauseTest, ASlowerRunKeepsTheRecordAndCancellingClearsTheClock) {
    // Each case holds the stored record, the run's time and the record expected afterwards. For
    // 590 and 600.5 the record stays 590, for 0 and 600.5 it becomes 600.5, and an equal time
    // changes nothing visible.
    const std::tuple<float, float, float> cases[] = {
        {590.0f, 600.5f, 590.0f}, {0.0f, 600.5f, 600.5f}, {590.0f, 590.0f, 590.0f}, {590.0f, 100.0f, 100.0f}};
    for (const auto& [stored, run, expected] : cases) {
        auto engine = MakeGameEngine();
        StartScene(*engine, "shell/BossStage");
        UserInterface& hub = Hub();
        // Written after the scene has started, so FinishSpeedrun has to compare with the store as
        // it is at the finish.
        engine->GetPrefs().SetFloat("SpeedrunRecord", stored);
        hub.speedrun = true;
        // No frames run between setting the clock and finishing, so the run's time is exactly the
        // one in the table.
        hub.currentTime = run;
        hub.FinishSpeedrun();
        EXPECT_FLOAT_EQ(engine->GetPrefs().GetFloat("SpeedrunRecord"), expected) << stored << " " << run;
    }
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Level1");
    UserInterface& hub = Hub();
    hub.CancelSpeedrun();  // outside a run: nothing
    EXPECT_TRUE(hub.countingTime);
    hub.StartSpeedrun();
    hub.PauseSpeedrun();
    EXPECT_FALSE(hub.countingTime);
    hub.ResumeSpeedrun();
    EXPECT_TRUE(hub.countingTime);
    // A nonzero clock makes the reset visible. Cancelling clears the time, whereas finishing a run
    // leaves it on the clock.
    hub.currentTime = 42.0f;
    hub.CancelSpeedrun();
    EXPECT_FALSE(hub.speedrun);
    EXPECT_FALSE(hub.countingTime);
    EXPECT_EQ(hub.currentTime, 0.0f);
}

}  // namespace
}  // namespace leapling
