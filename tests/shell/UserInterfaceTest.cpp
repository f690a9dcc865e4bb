/*
 * Loads scenes into a test engine, drives them with frames, input and direct calls, and reads back
 * labels, visible pieces and stored preferences. The interface object behind Hub() outlives a
 * scene load, so time, deaths, lives and the speedrun flag can pass from one scene to the next,
 * and several tests load two scenes in a row to see what is kept. Preferences that set-up should
 * find are filled in before the engine is made, which then owns them. StartScene itself advances
 * the level clock by one frame of 1/60 s, so the frame counts used here are often one short of a
 * round number.
 */
#include "shell/UserInterface.h"

#include "camera/CameraBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace leapling {
namespace {

using test::GroupShown;
using test::Hub;
using test::MakeGameEngine;
using test::PressKey;
using test::RunFrames;
using test::Shown;
using test::StartScene;

// Under a minute the text is seconds and sixtieths; from 60 s on, unpadded minutes come in front,
// and there is no hours part, so 3600 s stays "60:00:00". For 65.5 s that is 1 minute, 5 seconds
// and 0.5 * 60 = 30 sixtieths. As a float, 14.4 lies slightly below its decimal value, so simply
// cutting off the fraction times 60 would give 23 where 24 is expected.
TEST(UserInterfaceTest, FormatsTimesAsMinutesSecondsAndSixtieths) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:00"},
        {0.5f, "00:30"},
        {5.25f, "05:15"},
        {14.4f, "14:24"},
        {59.5f, "59:30"},
        {60.0f, "1:00:00"},
        {65.5f, "1:05:30"},
        {125.75f, "2:05:45"},
        {600.0f, "10:00:00"},
        {3600.0f, "60:00:00"},
        // Sixtieths come from the decimal fraction: 0.35 s is 21 sixtieths, not 20.
        {0.35f, "00:21"},
        {9.3f, "09:18"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(UserInterface::FormatValueToTime(seconds), text) << seconds;
    }
}

// One row is a scene loaded on a device, with or without the speedrun flag, and what must be on
// show afterwards. Coins have their own flag because a speedrun and the boss stage run the clock
// without counting coins.
struct SetupCase {
    const char* scene;
    bool speedrun;
    DeviceKind device;
    bool timer;        // time and record groups, and the clock runs
    bool coins;        // coin group
    bool levelPieces;  // death group, hearts, pause button
    const char* title;
    bool levelTouch;
    bool mapPieces;  // map on-screen controls
    bool mapSettings;
    bool backButton;
    bool speedrunText;
    // True in the rows without a running clock: menus and the map need the mouse pointer, levels
    // hide it.
    bool pointer;
};

TEST(UserInterfaceTest, SceneSetupShowsThePiecesOfEachKindOfScene) {
    const auto desktop = DeviceKind::Desktop;
    const auto handheld = DeviceKind::Handheld;
    const auto console = DeviceKind::Console;
    const SetupCase cases[] = {
        {"MainMenu", false, desktop, false, false, false, "", false, false, false, false, false, true},
        {"SkinSelection", false, desktop, false, false, false, "", false, false, false, true, false, true},
        {"FinalScene", false, desktop, false, false, false, "", false, false, false, false, false, true},
        // The map's arrows and second PLAY are for touch screens only.
        {"Map", false, desktop, false, false, false, "WORLD", false, false, true, true, false, true},
        {"Map", false, console, false, false, false, "WORLD", false, false, true, true, false, true},
        {"Map", false, handheld, false, false, false, "WORLD", false, true, true, true, false, true},
        {"Level1", false, desktop, true, true, true, "LEVEL 1", false, false, false, false, false, false},
        {"Level1", false, handheld, true, true, true, "LEVEL 1", true, false, false, false, false, false},
        {"Level1", true, desktop, true, false, true, "LEVEL 1", false, false, false, false, true, false},
        {"BossStage", false, desktop, true, false, true, "BOSS", false, false, false, false, false, false},
        // Development scenes have no catalogue row and set up like a menu.
        {"Unlisted", false, desktop, false, false, false, "", false, false, false, false, false, true},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.speedrun ? " speedrun" : "") + " device " +
                     std::to_string(static_cast<int>(c.device)));
        auto engine = MakeGameEngine({.device = c.device, .prefs = nullptr});
        StartScene(*engine, "shell/Unlisted");
        // The flag lives on the hub, so a neutral scene is loaded first to have a hub to set it
        // on. It must be in place before the next load, whose set-up reads it.
        Hub().speedrun = c.speedrun;
        StartScene(*engine, std::string("shell/") + c.scene);
        UserInterface& hub = Hub();
        EXPECT_EQ(hub.currentSceneName, c.scene);
        EXPECT_EQ(GroupShown(hub.timeText), c.timer);
        EXPECT_EQ(GroupShown(hub.recordTimeText), c.timer);
        EXPECT_EQ(hub.countingTime, c.timer);
        EXPECT_EQ(GroupShown(hub.coinText), c.coins);
        EXPECT_EQ(GroupShown(hub.deathCountText), c.levelPieces);
        EXPECT_EQ(Shown(hub.heartContainer), c.levelPieces);
        EXPECT_EQ(Shown(hub.pauseButton), c.levelPieces);
        EXPECT_EQ(hub.levelNameText->text, c.title);
        EXPECT_EQ(Shown(hub.touchControls), c.levelTouch);
        EXPECT_EQ(Shown(hub.mapTouchControls), c.mapPieces);
        EXPECT_EQ(Shown(hub.mapSettingsButton), c.mapSettings);
        EXPECT_EQ(Shown(hub.backButton), c.backButton);
        EXPECT_EQ(Shown(hub.speedrunText), c.speedrunText);
        EXPECT_EQ(engine->GetUi().PointerVisible(), c.pointer);
        // Lives start at ten in scenes without hearts as well.
        EXPECT_EQ(hub.currentLives, 10);
        // The timer flag doubles as the mark of a level here: a story level leads back to the map,
        // while in a speedrun and outside levels the name stays empty.
        EXPECT_EQ(hub.nextSceneName, std::string(c.timer && !c.speedrun ? "Map" : ""));
    }
}

TEST(UserInterfaceTest, ReloadingTheSameLevelKeepsTimeDeathsAndLivesAndZeroesCoins) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Level1");
    // With the frame that StartScene runs this makes 60 frames, so the clock reads 60 / 60 = 1 s
    // below.
    RunFrames(*engine, 59);
    UserInterface& hub = Hub();
    for (int i = 0; i < 4; ++i) hub.AddCoin();
    hub.AddDeathCount();
    hub.currentLives = 9;
    EXPECT_EQ(hub.coinText->text, "4/20");
    // Taken as a copy, because the same hub goes on counting after the reload.
    const float timeAtDeath = hub.currentTime;
    EXPECT_NEAR(timeAtDeath, 1.0f, 1e-4f);

    StartScene(*engine, "shell/Level1");
    // Compares addresses. The reference taken before the load stays usable for the rest of the
    // test only because this holds.
    EXPECT_EQ(&Hub(), &hub) << "the first hub survives the load; the new scene's copy removes itself";
    EXPECT_EQ(engine->GetWorld().FindObjectsOfType<UserInterface>().size(), 1u);
    EXPECT_EQ(hub.currentCoinCount, 0);
    EXPECT_EQ(hub.coinText->text, "0/20");
    EXPECT_EQ(hub.currentDeathCount, 1);
    EXPECT_EQ(hub.deathCountText->text, "x1");
    EXPECT_EQ(hub.currentLives, 9);
    EXPECT_GT(hub.currentTime, timeAtDeath) << "the timer continues from the time of death";

    hub.SceneSetup();  // a second set-up caller in the same scene changes nothing but the coins
    EXPECT_EQ(hub.currentDeathCount, 1);
    EXPECT_EQ(hub.currentLives, 9);

    // Entering a different level starts afresh: deaths go to 0, lives to 10, and the clock shows
    // just the one frame run by StartScene. The coin total changes from 20 to 5 because it belongs
    // to the level.
    StartScene(*engine, "shell/Level21");
    EXPECT_EQ(hub.currentDeathCount, 0);
    EXPECT_EQ(hub.currentLives, 10);
    EXPECT_NEAR(hub.currentTime, 1.0f / 60.0f, 1e-5f);
    EXPECT_EQ(hub.coinText->text, "0/5");
}

TEST(UserInterfaceTest, SpeedrunCarriesTimeAndDeathsAcrossLevelsAndShowsItsRecord) {
    auto prefs = std::make_unique<PreferenceStore>();
    prefs->SetFloat("SpeedrunRecord", 125.75f);
    // A decoy: if the level's own record were shown during a speedrun, the label would read
    // "09:00". The speedrun record of 125.75 s is 2 minutes, 5 seconds and 0.75 * 60 = 45
    // sixtieths.
    prefs->SetFloat("RecordLevel21", 9.0f);
    auto engine = MakeGameEngine({.device = DeviceKind::Desktop, .prefs = std::move(prefs)});
    StartScene(*engine, "shell/Level1");
    UserInterface& hub = Hub();
    // Set only after Level1 was set up as a story level. That load stored Level1 as the last
    // played level, and the speedrun load of Level21 below must leave the entry alone.
    hub.speedrun = true;
    hub.AddCoin();  // not counted in a speedrun
    EXPECT_EQ(hub.currentCoinCount, 0);
    hub.AddDeathCount();
    hub.currentLives = 3;
    RunFrames(*engine, 60);
    const float time = hub.currentTime;

    StartScene(*engine, "shell/Level21");
    EXPECT_EQ(hub.currentDeathCount, 1);
    // Lives are refilled on entering the next level even though time and deaths carry over.
    EXPECT_EQ(hub.currentLives, 10);
    EXPECT_GE(hub.currentTime, time);
    EXPECT_EQ(hub.recordTimeText->text, "2:05:45");
    EXPECT_EQ(engine->GetPrefs().GetInt("Level1 Death Count"), 1) << "speedrun deaths count in the level's total";
    EXPECT_EQ(engine->GetPrefs().GetString("LastPlayedLevel"), "Level1") << "only story levels are remembered";
}

TEST(UserInterfaceTest, StoryLevelShowsItsRecordAndIsRememberedAsLastPlayed) {
    auto prefs = std::make_unique<PreferenceStore>();
    prefs->SetFloat("RecordLevel21", 9.3f);
    prefs->SetInt("Level21 Death Count", 41);
    auto engine = MakeGameEngine({.device = DeviceKind::Desktop, .prefs = std::move(prefs)});
    StartScene(*engine, "shell/Level21");
    UserInterface& hub = Hub();
    EXPECT_EQ(hub.recordTimeText->text, "09:18");
    EXPECT_EQ(engine->GetPrefs().GetString("LastPlayedLevel"), "Level21");
    const auto logs = test::EventsOfType(*engine, "log");
    // Stops the test on an empty list, since back() on it would be undefined.
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back().name, "Saved LastPlayedLevel: Level21");

    hub.AddDeathCount();
    hub.AddDeathCount();
    // The stored total grows across sessions, 41 + 2 = 43, while the label counts only the deaths
    // since the level was entered and so shows "x2".
    EXPECT_EQ(engine->GetPrefs().GetInt("Level21 Death Count"), 43);
    EXPECT_EQ(hub.deathCountText->text, "x2");

    StartScene(*engine, "shell/Level1");
    EXPECT_EQ(hub.recordTimeText->text, "00:00") << "a level without a record";
}

TEST(UserInterfaceTest, HeartsShowTheLivesLeft) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Level1");
    UserInterface& hub = Hub();
    ASSERT_EQ(hub.hearts.size(), 10u);
    // Goes downwards, so hearts shown in one round must be hidden in the next. With 4 lives,
    // hearts 0 to 3 are shown and 4 to 9 hidden.
    for (const int lives : {10, 4, 0}) {
        hub.currentLives = lives;
        hub.UpdateHearts();
        for (size_t i = 0; i < hub.hearts.size(); ++i) {
            EXPECT_EQ(Shown(hub.hearts[i]), static_cast<int>(i) < lives) << lives << " lives, heart " << i;
        }
    }
}

TEST(UserInterfaceTest, TimerRunsOnScaledTimeAndTheLabelFollowsEveryFrame) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Level1");
    UserInterface& hub = Hub();
    // 89 frames and the one from StartScene give 90 / 60 = 1.5 s.
    RunFrames(*engine, 89);
    EXPECT_NEAR(hub.currentTime, 1.5f, 1e-4f);
    // Compared with the formatter's own result rather than a fixed text, so a tiny rounding error
    // in the summed time cannot fail the check.
    EXPECT_EQ(hub.timeText->text, UserInterface::FormatValueToTime(hub.currentTime));
    // At scale 0 the 30 frames below must add nothing; on unscaled time the clock would reach 2 s.
    hub.SetTimeScale(0.0f);
    RunFrames(*engine, 30);
    EXPECT_NEAR(hub.currentTime, 1.5f, 1e-4f);
}

TEST(UserInterfaceTest, OnlyAGameStartingOnTheTitleScreenShowsTheTitleArt) {
    for (const auto& [scene, shown] : {std::pair{"shell/MainMenu", true}, std::pair{"graph/Level1", false}}) {
        SCOPED_TRACE(scene);
        // Made anew for each case, because the outcome depends on which scene the game starts in.
        auto engine = MakeGameEngine();
        StartScene(*engine, scene);
        EXPECT_EQ(Shown(Hub().mainMenuBG), shown);
        EXPECT_EQ(Shown(Hub().mainMenuTexts), shown);
    }
}

TEST(UserInterfaceTest, TitleScreenOpensTheMenuOnTheFirstKeyOnly) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/MainMenu");
    UserInterface& hub = Hub();
    // Switched on by hand, so that finding the texts hidden below can only be the effect of the
    // key press.
    hub.mainMenuTexts->SetActive(true);
    PressKey(*engine, "Return");
    EXPECT_TRUE(hub.pressedStart);
    EXPECT_TRUE(Shown(hub.mainMenu));
    EXPECT_FALSE(Shown(hub.mainMenuTexts));
    // The selected element is dereferenced on the next line, so a missing selection has to end the
    // test here.
    ASSERT_NE(engine->GetUi().Selected(), nullptr);
    EXPECT_EQ(&engine->GetUi().Selected()->GetObject(), hub.mainMenuFirstButton.Get());

    hub.mainMenu->SetActive(false);  // a later key press does nothing until the menu is entered again
    PressKey(*engine, "Space");
    EXPECT_FALSE(Shown(hub.mainMenu));
}

// A phone has no keys: a finger on the screen opens the menu as a key does, and so does a mouse button.
TEST(UserInterfaceTest, TitleScreenOpensTheMenuOnATouchOrAClickToo) {
    const std::vector<std::pair<const char*, std::vector<InputEvent>>> presses = {
        {"touch", {InputEvent::Touch(InputEventType::TouchDown, 1, {0.5f, 0.5f})}},
        {"click", {InputEvent::MouseButton(0, true)}},
        {"right click", {InputEvent::MouseButton(1, true)}},
    };
    for (const auto& [name, events] : presses) {
        SCOPED_TRACE(name);
        // A press leaves pressedStart set on the hub, so each kind of press needs an engine that
        // has not seen one.
        auto engine = MakeGameEngine();
        StartScene(*engine, "shell/MainMenu");
        UserInterface& hub = Hub();
        hub.mainMenuTexts->SetActive(true);
        // Input is fed before the frame that handles it. Only the press is sent and no release, so
        // the menu has to open as the finger or button goes down.
        for (const InputEvent& event : events) engine->GetInput().Feed(event);
        RunFrames(*engine, 1);
        EXPECT_TRUE(hub.pressedStart);
        EXPECT_TRUE(Shown(hub.mainMenu));
        EXPECT_FALSE(Shown(hub.mainMenuTexts));
    }
}

TEST(UserInterfaceTest, CameraZoomIsStoredOutsideTheSkinSelectionAndAppliedOnlyInLevels) {
    const std::pair<const char*, bool> cases[] = {{"Level1", true}, {"Map", false}, {"MainMenu", false}};
    for (const auto& [scene, applied] : cases) {
        SCOPED_TRACE(scene);
        auto engine = MakeGameEngine();
        StartScene(*engine, std::string("shell/") + scene);
        Hub().SetCameraZoom(-1.5f);
        EXPECT_FLOAT_EQ(engine->GetPrefs().GetFloat("CameraZoom"), -1.5f);
        // The preference is stored in all three scenes, but the camera takes the offset only in
        // the level; on the map and in the menu it stays at 0.
        EXPECT_FLOAT_EQ(CameraBehaviour::instance->zoomOffset, applied ? -1.5f : 0.0f);
    }
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/SkinSelection");
    Hub().SetCameraZoom(-1.5f);
    // In the skin selection the call must not store the value, so the preference still reads 0.
    EXPECT_FLOAT_EQ(engine->GetPrefs().GetFloat("CameraZoom"), 0.0f);
}

TEST(UserInterfaceTest, VibrationsAreDroppedWhileSwitchedOffAndSavedSettingsApplyAtStartUp) {
    auto prefs = std::make_unique<PreferenceStore>();
    prefs->SetInt("PlayedBefore", 1);  // a first start would apply the defaults over these
    prefs->SetInt("VibrationOff", 1);
    prefs->SetInt("ParticlesOff", 1);
    prefs->SetFloat("CameraZoom", -1.0f);
    auto engine = MakeGameEngine({.device = DeviceKind::Desktop, .prefs = std::move(prefs)});
    StartScene(*engine, "shell/Level1");
    UserInterface& hub = Hub();
    // The stored keys are switches for "off", so a 1 in the preferences must turn the hub's flag
    // to false.
    EXPECT_FALSE(hub.vibration);
    EXPECT_FALSE(hub.particles);
    EXPECT_FLOAT_EQ(hub.cameraZoomSlider->value, -1.0f);
    EXPECT_FLOAT_EQ(CameraBehaviour::instance->zoomOffset, -1.0f);
    hub.CallVibration(100);
    EXPECT_TRUE(test::EventsOfType(*engine, "vibration").empty());
    hub.vibration = true;
    hub.CallVibration(100);
    const auto vibrations = test::EventsOfType(*engine, "vibration");
    // Exactly one event shows that the call made while vibration was off was dropped, not kept and
    // sent once it was switched on.
    ASSERT_EQ(vibrations.size(), 1u);
    EXPECT_EQ(vibrations[0].value, 100.0);
}

}  // namespace
}  // namespace leapling
