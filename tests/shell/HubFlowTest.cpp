#include "engine/animation/Animator.h"
#include "engine/content/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace leapling {
namespace {

using test::FixtureScene;
using test::GroupShown;
using test::Hub;
using test::MakeGameEngine;
using test::PressKey;
using test::RunSeconds;
using test::RunUntilScene;
using test::Shown;
using test::StartAssetScene;
using test::StartScene;
using test::TransitionCover;

const std::string& ActiveScene(Engine& engine) { return engine.GetScenes().ActiveSceneName(); }

TEST(HubFlowTest, TheTransitionUncoversEachNewSceneAndCoversItBeforeTheNextLoads) {
    auto engine = MakeGameEngine();
    StartAssetScene(*engine, "MainMenu");
    EXPECT_GT(TransitionCover(), 0.9f) << "a scene starts covered";
    RunSeconds(*engine, 0.25);
    EXPECT_GT(TransitionCover(), 0.3f);
    EXPECT_LT(TransitionCover(), 0.7f);
    RunSeconds(*engine, 0.3);
    EXPECT_EQ(TransitionCover(), 0.0f);

    // The fade-out plays in real time: the game standing still does not hold it.
    Hub().SetTimeScale(0.0f);
    Hub().CallFadeOut();
    EXPECT_FALSE(Hub().canPause);
    RunSeconds(*engine, 0.25);
    EXPECT_GT(TransitionCover(), 0.3f);
    EXPECT_LT(TransitionCover(), 0.7f);
    EXPECT_EQ(ActiveScene(*engine), "MainMenu");
    EXPECT_EQ(RunUntilScene(*engine, "SkinSelection", 0.5), 16) << "covered after half a second, then loaded";
}

TEST(HubFlowTest, InTheMainMenuOnlyTheFadeOutBeforeAModeIsStoredCounts) {
    auto engine = MakeGameEngine();
    StartAssetScene(*engine, "MainMenu");
    UserInterface& hub = Hub();
    hub.SetSelectedMode("Story");
    hub.CallFadeOut();
    hub.CallFadeOut(0.5f);
    EXPECT_TRUE(hub.canPause);
    RunSeconds(*engine, 2.0);
    EXPECT_EQ(ActiveScene(*engine), "MainMenu");

    hub.SetSelectedMode("");
    hub.CallFadeOut();
    hub.SetSelectedMode("Story");  // the mode button stores its mode after firing the fade-out
    hub.CallFadeOut();             // a second press is ignored
    EXPECT_EQ(RunUntilScene(*engine, "SkinSelection", 2.0), 31);
    EXPECT_EQ(test::EventsOfType(*engine, "scene").size(), 2u);
    EXPECT_FALSE(Shown(hub.mainMenuBG));
}

struct DeathCase {
    const char* name;
    bool speedrun;
    const char* lastPlayedBefore;
    const char* lastPlayedAfter;
};

TEST(HubFlowTest, TenDeathsReloadTheLevelNineTimesAndThenReturnToTheMap) {
    const DeathCase cases[] = {
        {"story", false, "Level21", "Level1"},
        // A speedrun that runs out of lives leaves the last level entered in story mode as it was.
        {"speedrun", true, "Level21", "Level21"},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto prefs = std::make_unique<PreferenceStore>();
        prefs->SetString("LastPlayedLevel", c.lastPlayedBefore);
        auto engine = MakeGameEngine({.device = DeviceKind::Desktop, .prefs = std::move(prefs)});
        StartScene(*engine, "graph/SkinSelection");
        UserInterface& hub = Hub();
        hub.speedrun = c.speedrun;
        StartScene(*engine, "graph/Level1");
        ASSERT_EQ(hub.currentLives, 10);
        for (int death = 1; death <= 9; ++death) {
            hub.AddDeathCount();
            hub.CallDeathFadeOut();
            EXPECT_FALSE(hub.canPause);
            EXPECT_EQ(hub.currentLives, 10 - death);
            EXPECT_FALSE(Shown(hub.hearts[10 - death]));
            EXPECT_TRUE(Shown(hub.hearts[9 - death]));
            engine->GetEvents().Clear();
            RunSeconds(*engine, 1.0);
            const auto loads = test::EventsOfType(*engine, "scene");
            ASSERT_EQ(loads.size(), 1u) << "death " << death;
            EXPECT_EQ(loads[0].name, "Level1");
            EXPECT_EQ(hub.currentLives, 10 - death) << "the reload keeps the lives";
            EXPECT_EQ(hub.currentDeathCount, death);
            EXPECT_TRUE(hub.canPause);
        }
        hub.CallDeathFadeOut();
        EXPECT_EQ(RunUntilScene(*engine, "Map", 1.0), 37) << "the death fade-out lasts 0.6 s";
        EXPECT_FALSE(hub.speedrun);
        EXPECT_EQ(hub.selectedMode, "Story");
        EXPECT_EQ(engine->GetPrefs().GetString("LastPlayedLevel"), c.lastPlayedAfter);
        EXPECT_EQ(hub.currentLives, 10);
        EXPECT_EQ(hub.currentDeathCount, 0);
        EXPECT_FALSE(Shown(hub.speedrunText));
    }
}

struct NextSceneCase {
    const char* from;  // fixture or asset scene the hub is in
    bool fixture;
    bool speedrun;
    const char* mode;
    const char* next;  // nextSceneName before the call
    const char* expected;
};

TEST(HubFlowTest, TheNextSceneFollowsFromTheCurrentOne) {
    const std::string level2 = FixtureScene("graph/Level2");
    const NextSceneCase cases[] = {
        {"MainMenu", false, false, "Story", "", "SkinSelection"},
        {"graph/SkinSelection", true, false, "Story", "", "Map"},
        {"graph/SkinSelection", true, false, "Speedrun", "", "Level1"},
        {"graph/SkinSelection", true, false, "", "", "SkinSelection"},  // no mode: nothing is loaded
        {"Map", false, false, "Story", level2.c_str(), "Level2"},
        // A story level goes back to the map whatever the next scene name holds.
        {"graph/Level1", true, false, "Story", "Level21", "Map"},
        // The speedrun follows the catalogue's row order, not the row's own follower ("Level2").
        {"graph/Level1", true, true, "Speedrun", "Level2", "Level21"},
        {"graph/Level17", true, true, "Speedrun", "BossStage", "BossStage"},
        {"graph/BossStage", true, false, "Story", "", "FinalScene"},
        {"FinalScene", false, false, "Story", "", "MainMenu"},
    };
    for (const NextSceneCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.speedrun ? " speedrun" : "") + " mode '" + c.mode + "'");
        auto engine = MakeGameEngine();
        if (c.fixture) {
            StartScene(*engine, c.from);
        } else {
            StartAssetScene(*engine, c.from);
        }
        UserInterface& hub = Hub();
        hub.speedrun = c.speedrun;
        hub.selectedMode = c.mode;
        hub.nextSceneName = c.next;
        hub.LoadNextScene();
        engine->RunFrame(1.0 / 60.0);
        EXPECT_EQ(ActiveScene(*engine), c.expected);
    }
}

TEST(HubFlowTest, SpeedrunStartsFromTheSkinSelectionWithoutTheBackButton) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "graph/SkinSelection");
    UserInterface& hub = Hub();
    EXPECT_TRUE(Shown(hub.backButton));
    hub.SetSelectedMode("Speedrun");
    hub.LoadNextScene();
    EXPECT_TRUE(hub.speedrun);
    EXPECT_FALSE(Shown(hub.backButton));
    EXPECT_EQ(RunUntilScene(*engine, "Level1", 0.1), 1);
    EXPECT_TRUE(Shown(hub.speedrunText));
}

TEST(HubFlowTest, LeavingTheBossStageClearsTheLevelHudAtOnce) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "graph/BossStage");
    UserInterface& hub = Hub();
    hub.AddDeathCount();
    ASSERT_TRUE(GroupShown(hub.timeText));
    hub.LoadNextScene();
    EXPECT_EQ(hub.currentSceneName, "FinalScene") << "named before the load takes effect";
    EXPECT_FALSE(GroupShown(hub.timeText));
    EXPECT_FALSE(GroupShown(hub.recordTimeText));
    EXPECT_FALSE(GroupShown(hub.deathCountText));
    EXPECT_FALSE(GroupShown(hub.coinText));
    EXPECT_EQ(hub.levelNameText->text, "");
    EXPECT_FALSE(Shown(hub.pauseButton));
    EXPECT_FALSE(Shown(hub.heartContainer));
    engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(hub.currentDeathCount, 1) << "the closing scene's set-up finds its own name and keeps the counters";
}

TEST(HubFlowTest, TheClosingSceneFadesOutAfterThreeSecondsToATitleScreenWaitingForAKey) {
    auto engine = MakeGameEngine();
    StartAssetScene(*engine, "FinalScene");
    UserInterface& hub = Hub();
    hub.pressedStart = true;
    EXPECT_EQ(RunUntilScene(*engine, "MainMenu", 5.0), 210) << "3 s, then the half-second fade-out";
    EXPECT_TRUE(Shown(hub.mainMenuBG));
    EXPECT_TRUE(Shown(hub.mainMenuTexts));
    EXPECT_FALSE(hub.pressedStart);
    EXPECT_EQ(hub.selectedMode, "");
    PressKey(*engine, "Space");
    EXPECT_TRUE(Shown(hub.mainMenu));
    EXPECT_FALSE(Shown(hub.mainMenuTexts));
}

TEST(HubFlowTest, BackReturnsToThePreviousSceneOnceAndShowsTheTitleScreenForTheMainMenu) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "graph/SkinSelection");
    UserInterface& hub = Hub();
    EXPECT_EQ(hub.previousSceneName, "MainMenu");
    hub.pressedStart = true;
    hub.LoadPreviousScene();
    EXPECT_EQ(hub.previousSceneName, "");
    EXPECT_TRUE(Shown(hub.mainMenuBG));
    EXPECT_TRUE(Shown(hub.mainMenuTexts));
    EXPECT_FALSE(hub.pressedStart);
    engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(ActiveScene(*engine), "MainMenu");

    hub.LoadPreviousScene();  // nothing stored: nothing loads
    hub.LoadScene("");
    engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(test::EventsOfType(*engine, "scene").size(), 2u);
}

TEST(HubFlowTest, DelayedFadeOutsRunOnRealTimeAndSeveralMayBePending) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "graph/Level1");
    UserInterface& hub = Hub();
    hub.SetTimeScale(0.0f);  // as after touching the goal
    hub.CallFadeOut(1.0f);
    hub.CallFadeOut(1.2f);
    EXPECT_FALSE(hub.canPause) << "refused at once, not when the fade starts";
    RunSeconds(*engine, 0.95);
    EXPECT_EQ(TransitionCover(), 0.0f);
    RunSeconds(*engine, 0.1);
    EXPECT_EQ(hub.transitionAnimator->CurrentStateName(), "FadeOut");
    // The second one fires while the first covers the screen and starts the cover again: the level is left
    // once, half a second after the second.
    EXPECT_EQ(RunUntilScene(*engine, "Map", 2.0), 39);
    RunSeconds(*engine, 2.0);
    EXPECT_EQ(test::EventsOfType(*engine, "scene").size(), 2u);
}

TEST(HubFlowTest, TheBossStagesTwoFadeOutsInASpeedrunLeadToTheClosingSceneOnce) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "graph/BossStage");
    UserInterface& hub = Hub();
    hub.speedrun = true;
    hub.SetTimeScale(0.0f);
    hub.CallFadeOut(2.0f);  // the player's stomp
    hub.FinishLevel();      // the boss's defeat: the run ends, a fade-out 3 s later
    hub.FinishLevel();      // the stomp's own finish call
    EXPECT_EQ(RunUntilScene(*engine, "FinalScene", 3.0), 150);
    // The closing scene keeps its three seconds; the stage's later fade-out was for the stage.
    EXPECT_EQ(RunUntilScene(*engine, "MainMenu", 5.0), 210);
}

// Presses a button of the interface as a player with a keyboard does: focus, then submit.
void Press(Engine& engine, const Ref<SceneObject>& button) {
    ASSERT_TRUE(Shown(button));
    engine.GetUi().Select(button->GetComponent<Selectable>());
    engine.GetUi().Submit();
}

TEST(HubFlowTest, AStoryWalkGoesFromTheTitleScreenThroughTheMapIntoALevelAndBack) {
    auto engine = MakeGameEngine();
    StartAssetScene(*engine, "MainMenu");
    UserInterface& hub = Hub();
    PressKey(*engine, "Space");  // the title screen's key opens the button panel, focus on the story button
    PressKey(*engine, "Return");
    EXPECT_EQ(hub.selectedMode, "Story");
    EXPECT_FALSE(Shown(hub.mainMenu)) << "the mode button closes its panel";
    ASSERT_GT(RunUntilScene(*engine, "SkinSelection", 1.0), 0);
    EXPECT_TRUE(Shown(hub.backButton));

    // What the skin selection does once a skin is chosen.
    hub.SetPreviousSceneName("SkinSelection");
    hub.CallFadeOut();
    hub.backButton->SetActive(false);
    ASSERT_GT(RunUntilScene(*engine, "Map", 1.0), 0);
    EXPECT_TRUE(Shown(hub.backButton));

    // The map's back button returns to the skin selection once.
    Press(*engine, hub.backButton);
    ASSERT_EQ(RunUntilScene(*engine, "SkinSelection", 0.1), 1);
    EXPECT_EQ(hub.previousSceneName, "MainMenu");
    hub.SetPreviousSceneName("SkinSelection");
    hub.CallFadeOut();
    ASSERT_GT(RunUntilScene(*engine, "Map", 1.0), 0);

    // What the map character does when a level is entered.
    hub.SetNextSceneName(FixtureScene("graph/Level1"));
    hub.CallFadeOut();
    ASSERT_GT(RunUntilScene(*engine, "Level1", 1.0), 0);
    EXPECT_EQ(hub.nextSceneName, "Map");
    EXPECT_TRUE(hub.countingTime);

    hub.SetTimeScale(0.0f);  // the goal
    hub.FinishLevel();
    RunSeconds(*engine, 5.0);  // fast enough, no coins: the map button comes at 5 s
    Press(*engine, hub.finishLevelMenuMapButton);
    EXPECT_FALSE(Shown(hub.finishLevelMenu)) << "the map button closes the menu";
    ASSERT_GT(RunUntilScene(*engine, "Map", 1.0), 0);
    EXPECT_EQ(engine->GetPrefs().GetInt("Level1 Passed"), 1);
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
}

TEST(HubFlowTest, ASpeedrunWalkGoesFromTheSkinSelectionAlongTheCatalogue) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "graph/SkinSelection");
    UserInterface& hub = Hub();
    hub.SetSelectedMode("Speedrun");
    hub.CallFadeOut();
    ASSERT_GT(RunUntilScene(*engine, "Level1", 1.0), 0);
    EXPECT_TRUE(hub.speedrun);
    RunSeconds(*engine, 1.0);
    hub.SetTimeScale(0.0f);
    hub.FinishLevel();
    ASSERT_GT(RunUntilScene(*engine, "Level21", 4.0), 0);
    EXPECT_NEAR(hub.currentTime, 1.0f, 0.05f) << "one clock over the run";
    EXPECT_TRUE(hub.countingTime);
    EXPECT_TRUE(Shown(hub.speedrunText));
}

// An install missing a level's scene (a file lost or left out of a build): a speedrun reaching it, or a map
// point naming it, ends on the map instead of stopping the game.
TEST(HubFlowTest, ALevelMissingFromTheGameEndsTheWayOnTheMap) {
    // The shipped content, but with only the map among the scenes.
    const test::TempFolder assets("missing-level");
    for (const auto& entry : std::filesystem::directory_iterator(LEAPLING_SOURCE_ASSETS)) {
        if (entry.path().filename() != "scenes") {
            std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename().string());
        }
    }
    std::filesystem::create_directory(assets / "scenes");
    const std::filesystem::path scenes = std::filesystem::path(LEAPLING_SOURCE_ASSETS) / "scenes";
    std::filesystem::create_symlink(scenes / "Map.tmj", assets / "scenes" / "Map.tmj");
    auto engine = MakeGameEngine({}, [&assets](EngineSetup& setup) { setup.assetsRoot = assets.Path(); });
    // A bare LEVEL 18 of its own folder: the catalogue's next one, LEVEL 19, is the missing scene.
    StartScene(*engine, "missing/Level31");
    UserInterface& hub = Hub();
    hub.speedrun = true;
    hub.LoadNextScene();
    EXPECT_GE(RunUntilScene(*engine, "Map", 1.0), 0);
    EXPECT_FALSE(hub.speedrun);
    const auto logs = test::EventsOfType(*engine, "log");
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const GameEvent& event) {
        return event.name == "scene 'Level4' is missing from the game's content: going to the map";
    }));
}

}  // namespace
}  // namespace leapling
