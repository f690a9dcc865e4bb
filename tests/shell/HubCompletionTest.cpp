#include "audio/MusicManager.h"
#include "engine/content/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "shell/FinishLevelMenuItem.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace leapling {
namespace {

using test::Hub;
using test::MakeGameEngine;
using test::RunSeconds;
using test::RunUntilScene;
using test::Shown;
using test::StartScene;

// Finishes the level as the goal does: the game stands still, then the hub completes it.
void Finish(float time, int coins) {
    UserInterface& hub = Hub();
    hub.SetTimeScale(0.0f);
    hub.currentTime = time;
    hub.currentCoinCount = coins;
    hub.FinishLevel();
}

// What the finish-level menu shows at one moment.
struct MenuState {
    bool menu;
    bool medals[3];
    bool checks[3];
    bool mapButton;
};

MenuState ReadMenu() {
    UserInterface& hub = Hub();
    MenuState state{Shown(hub.finishLevelMenu), {}, {}, Shown(hub.finishLevelMenuMapButton)};
    for (int i = 0; i < 3; ++i) {
        state.medals[i] = Shown(hub.finishLevelMenuMedals[i]);
        state.checks[i] = Shown(hub.finishLevelMenuItems[i]->checkmark);
    }
    return state;
}

struct RevealCase {
    const char* name;
    const char* scene;
    float time;
    int coins;
    bool timeMedal;
    bool coinMedal;
    const char* timeText;
    const char* coinsText;
    double coinMedalAt;  // seconds after the finish, or 0 when not earned
    double mapButtonAt;
};

TEST(HubCompletionTest, TheMenuRevealsTheMedalsOneBySecondInRealTime) {
    const RevealCase cases[] = {
        // The time target is met by an equal time.
        {"exactly on target", "graph/Level2", 7.0f, 7, true, true, "07:00/07:00", "7/7", 5.0, 6.0},
        {"all coins but slow", "graph/Level1", 20.0f, 20, false, true, "20:00/14:24", "20/20", 4.0, 5.0},
        {"more coins than placed", "graph/Level21", 9.3f, 6, true, true, "09:18/09:18", "6/5", 5.0, 6.0},
        {"no extra medal", "graph/Level1", 14.5f, 19, false, false, "14:30/14:24", "19/20", 0.0, 4.0},
    };
    for (const RevealCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = MakeGameEngine();
        StartScene(*engine, c.scene);
        UserInterface& hub = Hub();
        Finish(c.time, c.coins);
        EXPECT_EQ(hub.completedTime, c.timeMedal);
        EXPECT_EQ(hub.completedCoins, c.coinMedal);
        EXPECT_FALSE(hub.countingTime);
        EXPECT_EQ(hub.finishLevelMenuTimeText->text, c.timeText);
        EXPECT_EQ(hub.finishLevelMenuCoinsText->text, c.coinsText);

        // Sample the menu a frame before and at every whole second, at time scale 0 throughout.
        double elapsed = 0.0;
        auto at = [&](double seconds) {
            RunSeconds(*engine, seconds - elapsed);
            elapsed = seconds;
            return ReadMenu();
        };
        EXPECT_FALSE(at(119.0 / 60.0).menu);
        MenuState s = at(2.0);
        EXPECT_TRUE(s.menu);
        EXPECT_FALSE(s.medals[0]);
        EXPECT_FALSE(at(179.0 / 60.0).medals[0]);
        s = at(3.0);
        EXPECT_TRUE(s.medals[0]);
        EXPECT_TRUE(s.checks[0]);
        if (c.timeMedal) {
            EXPECT_FALSE(at(239.0 / 60.0).medals[1]);
            EXPECT_TRUE(at(4.0).medals[1]);
        }
        if (c.coinMedal) {
            EXPECT_FALSE(at(c.coinMedalAt - 1.0 / 60.0).medals[2]);
            EXPECT_TRUE(at(c.coinMedalAt).medals[2]);
        }
        EXPECT_FALSE(at(c.mapButtonAt - 1.0 / 60.0).mapButton);
        s = at(c.mapButtonAt);
        EXPECT_TRUE(s.mapButton);
        EXPECT_EQ(s.medals[1], c.timeMedal);
        EXPECT_EQ(s.checks[1], c.timeMedal);
        EXPECT_EQ(s.medals[2], c.coinMedal);
        EXPECT_EQ(s.checks[2], c.coinMedal);
        const FinishLevelMenuItem& timeRow = *hub.finishLevelMenuItems[1];
        const Color expected = c.timeMedal ? timeRow.primaryOnColor : timeRow.primaryOffColor;
        EXPECT_EQ(timeRow.primaryTexts[0]->color.r, expected.r);
        EXPECT_EQ(engine->GetTime().TimeScale(), 0.0f) << "the reveal ran while the game stood still";
        // Keyboard and gamepad players leave through the map button: it takes the focus once shown.
        RunSeconds(*engine, 1.0 / 60.0);
        const Selectable* focus = engine->GetUi().Selected();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(&focus->GetObject(), hub.finishLevelMenuMapButton.Get());
    }
}

TEST(HubCompletionTest, FinishingStoresStarsRecordsAndTheFinishedMarkAndNeverLowersThem) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "graph/Level1");
    PreferenceStore& prefs = engine->GetPrefs();
    UserInterface& hub = Hub();
    EXPECT_EQ(hub.recordTimeText->text, "00:00") << "no record yet";

    struct Run {
        float time;
        int coins;
        float record;
        int bestCoins;
        int stars;
        const char* recordText;
    };
    const Run runs[] = {
        {30.0f, 12, 30.0f, 12, 1, "30:00"},  // a first finish always stores: the absent record reads 0
        {40.0f, 20, 30.0f, 20, 2, "30:00"},  // slower: the time stays, more coins and stars are kept
        {14.4f, 5, 14.4f, 20, 2, "14:24"},   // faster: a new record; fewer coins and stars leave theirs
        {14.4f, 20, 14.4f, 20, 3, "14:24"},  // equal time: not rewritten
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.time);
        StartScene(*engine, "graph/Level1");
        Finish(run.time, run.coins);
        EXPECT_EQ(prefs.GetFloat("RecordLevel1"), run.record);
        EXPECT_EQ(prefs.GetInt("Level1 Collected Coins"), run.bestCoins);
        EXPECT_EQ(prefs.GetInt("Level1 Stars"), run.stars);
        EXPECT_EQ(prefs.GetInt("Level1 Passed"), 1);
        EXPECT_EQ(hub.recordTimeText->text, run.recordText);
        ASSERT_TRUE(MusicManager::instance);
        EXPECT_EQ(MusicManager::instance->currentSong, "Helmet");
        hub.finishLevelMenu->SetActive(false);  // as the menu's map button does
    }
}

TEST(HubCompletionTest, TheBossStageInStoryModeStoresEverythingButShowsNoMenu) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "graph/BossStage");
    Finish(25.0f, 0);
    Hub().FinishLevel();  // the final stomp calls it twice; the clock has stopped, so the values repeat
    PreferenceStore& prefs = engine->GetPrefs();
    EXPECT_EQ(prefs.GetFloat("RecordBossStage"), 25.0f);
    EXPECT_EQ(prefs.GetInt("BossStage Stars"), 3) << "a stage without coins earns the coin medal";
    EXPECT_EQ(prefs.GetInt("BossStage Collected Coins"), 0);
    EXPECT_EQ(prefs.GetInt("BossStage Passed"), 1);
    EXPECT_EQ(MusicManager::instance->currentSong, "Helmet");
    RunSeconds(*engine, 7.0);
    EXPECT_FALSE(Shown(Hub().finishLevelMenu));
}

TEST(HubCompletionTest, ASpeedrunLevelStoresNothingAndFadesOutThreeSecondsLaterToTheNextRow) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "graph/Level1");
    UserInterface& hub = Hub();
    hub.speedrun = true;
    StartScene(*engine, "graph/Level1");
    Finish(12.0f, 20);
    EXPECT_FALSE(hub.countingTime);
    EXPECT_TRUE(hub.speedrun);
    EXPECT_FALSE(hub.canPause);
    EXPECT_EQ(hub.nextSceneName, "Level2") << "the row's follower is stored, but not used";
    for (const char* key : {"RecordLevel1", "Level1 Stars", "Level1 Collected Coins", "Level1 Passed"}) {
        EXPECT_EQ(engine->GetPrefs().ToJsonText().find(key), std::string::npos) << key;
    }
    EXPECT_EQ(RunUntilScene(*engine, "Level21", 4.0), 210) << "3 s, then the half-second fade-out";
    EXPECT_FALSE(Shown(hub.finishLevelMenu));
    EXPECT_FLOAT_EQ(hub.currentTime, 12.0f) << "the clock stood still from the finish to the next set-up";
    EXPECT_TRUE(hub.countingTime);
}

TEST(HubCompletionTest, TheBossStageEndsTheSpeedrunAndItsSecondFinishStoresTheRunAsTheStageRecord) {
    const std::pair<float, float> cases[] = {{0.0f, 600.5f}, {590.0f, 590.0f}};  // stored record → kept record
    for (const auto& [stored, kept] : cases) {
        SCOPED_TRACE(stored);
        auto prefs = std::make_unique<PreferenceStore>();
        prefs->SetFloat("SpeedrunRecord", stored);
        auto engine = MakeGameEngine({.device = DeviceKind::Desktop, .prefs = std::move(prefs)});
        StartScene(*engine, "graph/BossStage");
        UserInterface& hub = Hub();
        hub.speedrun = true;
        StartScene(*engine, "graph/BossStage");
        Finish(600.5f, 0);
        EXPECT_FALSE(hub.speedrun);
        EXPECT_FALSE(hub.countingTime);
        EXPECT_FALSE(Shown(hub.speedrunText));
        EXPECT_EQ(engine->GetPrefs().GetFloat("SpeedrunRecord"), kept);
        EXPECT_EQ(engine->GetPrefs().GetFloat("RecordBossStage"), 0.0f)
            << "the run's own finish stores no stage record";
        hub.FinishLevel();
        EXPECT_EQ(engine->GetPrefs().GetFloat("RecordBossStage"), 600.5f);
        EXPECT_EQ(engine->GetPrefs().GetInt("BossStage Passed"), 1);
        EXPECT_EQ(RunUntilScene(*engine, "FinalScene", 4.0), 210);
    }
}

// The record is written while the game may be killed at any moment: the saved file is always a whole store,
// either the one before a write or the one after it.
TEST(HubCompletionTest, ARecordWrittenWhileTheGameIsKilledLeavesTheOldOrTheNewFile) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("leapling-flow-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.json";
    int interrupted = 0;  // attempts killed after some finishes and before the last
    for (int attempt = 0; attempt < 12; ++attempt) {
        std::filesystem::remove(file);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Finish the level again and again, each run faster, until killed. The child never returns into the
            // test runner.
            try {
                auto engine = MakeGameEngine(
                    {.device = DeviceKind::Desktop, .prefs = std::make_unique<PreferenceStore>(file, nullptr)});
                StartScene(*engine, "graph/Level1");
                for (int run = 0; run < 1000; ++run) {
                    Hub().currentTime = 1000.0f - static_cast<float>(run);
                    Hub().currentCoinCount = run;
                    Hub().FinishLevel();
                }
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        usleep(static_cast<useconds_t>(300000 + attempt * 37000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        std::vector<std::string> logs;
        PreferenceStore reread(file, [&](const std::string& line) { logs.push_back(line); });
        EXPECT_TRUE(logs.empty()) << "attempt " << attempt << ": " << (logs.empty() ? "" : logs[0]);
        const float record = reread.GetFloat("RecordLevel1");
        const int coins = reread.GetInt("Level1 Collected Coins");
        if (record != 0.0f) {
            // Every write replaces the whole file, so the record and the coins belong to one finish or two
            // consecutive ones.
            const int run = static_cast<int>(1000.0f - record);
            EXPECT_TRUE(coins == run || coins == run - 1) << "record " << record << ", coins " << coins;
            if (run < 999) ++interrupted;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
        }
    }
    std::filesystem::remove_all(folder);
    EXPECT_GT(interrupted, 0) << "no attempt was killed while the finishes were being written";
}

}  // namespace
}  // namespace leapling
