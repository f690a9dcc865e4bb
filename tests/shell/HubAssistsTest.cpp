// The assists on the hub's side: stored under their own keys and only when changed, the game speed composed with
// the time scale the game itself sets, and no record, medal, best run or speedrun time kept for an assisted run.

#include "engine/core/Engine.h"
#include "engine/save/PreferenceStore.h"
#include "shell/FinishLevelMenuItem.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace leapling {
namespace {

using test::Hub;
using test::MakeGameEngine;
using test::RunFrames;
using test::RunSeconds;
using test::Shown;
using test::StartScene;

const char* const kAssistKeys[] = {"AssistGameSpeed", "AssistForgivingJumps", "AssistInvincibility"};

TEST(HubAssistsTest, AssistsAreOffUntilChangedAndComeBackAtTheNextStart) {
    const test::TempFolder folder("assists");
    const auto store = [&folder] { return std::make_unique<PreferenceStore>(folder / "prefs.json", nullptr); };
    {
        auto engine = MakeGameEngine({.device = DeviceKind::Desktop, .prefs = store()});
        StartScene(*engine, "graph/Level1");
        PreferenceStore& prefs = engine->GetPrefs();
        EXPECT_FALSE(Hub().Assists().Any());
        for (const char* key : kAssistKeys) {
            EXPECT_EQ(prefs.ToJsonText().find(key), std::string::npos) << key << " is not written at start";
        }
        Hub().SetGameSpeed(2.0f);  // the slider's third step
        Hub().SetForgivingJumps(true);
        Hub().SetInvincibility(true);
        EXPECT_EQ(prefs.GetInt("AssistGameSpeed"), 70);
        EXPECT_EQ(prefs.GetInt("AssistForgivingJumps"), 1);
        EXPECT_EQ(prefs.GetInt("AssistInvincibility"), 1);
    }
    auto engine = MakeGameEngine({.device = DeviceKind::Desktop, .prefs = store()});
    StartScene(*engine, "graph/Level1");
    const AssistOptions& assists = Hub().Assists();
    EXPECT_EQ(assists.gameSpeedPercent, 70);
    EXPECT_TRUE(assists.forgivingJumps);
    EXPECT_TRUE(assists.invincibility);
    EXPECT_FLOAT_EQ(engine->GetTime().GameSpeed(), 0.7f);
}

TEST(HubAssistsTest, TheGameSpeedScalesGameTimeUnderPausesAndSceneSetUps) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "graph/Level1");
    UserInterface& hub = Hub();
    hub.SetGameSpeed(0.0f);  // 50 %
    Time& time = engine->GetTime();
    RunFrames(*engine, 1);
    EXPECT_FLOAT_EQ(time.TimeScale(), 1.0f) << "the game's own time scale keeps its meaning";
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.5f / 60.0f);
    hub.SwitchPause();
    RunFrames(*engine, 1);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.0f);
    hub.SwitchPause();
    RunFrames(*engine, 1);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.5f / 60.0f);
    StartScene(*engine, "graph/Level1");
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.5f / 60.0f) << "a scene set-up sets the scale to 1, not the speed";
    const double clock = hub.currentTime;
    RunSeconds(*engine, 1.0);
    EXPECT_NEAR(hub.currentTime - clock, 0.5, 1e-3) << "the level's clock runs on game time";
}

struct AssistCase {
    const char* name;
    std::function<void(UserInterface&)> turnOn;
};

const AssistCase kAssistCases[] = {
    {"game speed 90 %", [](UserInterface& hub) { hub.SetGameSpeed(4.0f); }},
    {"forgiving jumps", [](UserInterface& hub) { hub.SetForgivingJumps(true); }},
    {"invincibility", [](UserInterface& hub) { hub.SetInvincibility(true); }},
    {"invincibility, switched off again before the finish",
     [](UserInterface& hub) {
         hub.SetInvincibility(true);
         hub.SetInvincibility(false);
     }},
};

TEST(HubAssistsTest, AnAssistedFinishKeepsNoRecordOrMedalButStillFinishesTheLevel) {
    for (const AssistCase& c : kAssistCases) {
        SCOPED_TRACE(c.name);
        auto engine = MakeGameEngine();
        StartScene(*engine, "graph/Level1");
        UserInterface& hub = Hub();
        c.turnOn(hub);
        hub.SetTimeScale(0.0f);
        hub.currentTime = 1.0f;  // fast enough for the time medal, with every coin
        hub.currentCoinCount = 20;
        hub.FinishLevel();
        PreferenceStore& prefs = engine->GetPrefs();
        EXPECT_EQ(prefs.GetFloat("RecordLevel1"), 0.0f);
        EXPECT_EQ(prefs.GetInt("Level1 Stars"), 0);
        EXPECT_EQ(prefs.GetInt("Level1 Collected Coins"), 0);
        EXPECT_EQ(prefs.GetInt("Level1 Passed"), 1) << "the map opens on";
        EXPECT_FALSE(hub.HasBestRun("Level1"));
        RunSeconds(*engine, 6.5);
        EXPECT_TRUE(Shown(hub.finishLevelMenuMedals[0]));
        EXPECT_FALSE(Shown(hub.finishLevelMenuMedals[1]));
        EXPECT_FALSE(Shown(hub.finishLevelMenuMedals[2]));
    }
}

TEST(HubAssistsTest, AnAssistedSpeedrunKeepsNoSpeedrunTime) {
    for (const bool assisted : {false, true}) {
        SCOPED_TRACE(assisted ? "assisted" : "plain");
        auto engine = MakeGameEngine();
        StartScene(*engine, "graph/BossStage");
        UserInterface& hub = Hub();
        if (assisted) hub.SetForgivingJumps(true);
        hub.speedrun = true;
        StartScene(*engine, "graph/BossStage");
        hub.SetTimeScale(0.0f);
        hub.currentTime = 600.5f;
        hub.FinishLevel();
        hub.FinishLevel();
        EXPECT_EQ(engine->GetPrefs().GetFloat("SpeedrunRecord"), assisted ? 0.0f : 600.5f);
        EXPECT_EQ(engine->GetPrefs().GetFloat("RecordBossStage"), assisted ? 0.0f : 600.5f);
        EXPECT_EQ(engine->GetPrefs().GetInt("BossStage Passed"), 1);
    }
}

}  // namespace
}  // namespace leapling
