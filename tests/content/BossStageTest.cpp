// The boss stage played from its input script through the headless runner in story mode: the shipped boss, its
// wall and lives bar in the Tiled scene, so a change to the boss, its prefab or the player's stomp that breaks
// the fight shows here.

#include "enemies/Boss1.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "shell/UserInterface.h"
#include "support/CourseRun.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace leapling {
namespace {

using Json = nlohmann::json;

// The script's last stomp lands at about 10 s; the fade-out it starts covers the screen 2 s later and the
// closing scene follows.
constexpr int kAfterTheBurst = 700;
constexpr int kInTheClosingScene = 900;

TEST(BossStageTest, TheScriptClosesTheArenaDodgesTheLeapsAndStompsTheBossThreeTimesUnderTheTimeTarget) {
    const Json end = RunCourse("BossStage", "BossStageRun.txt", kAfterTheBurst, {"Boss", "Player", "BossWall"});
    const Json& boss = end["objects"]["Boss"]["components"]["Boss1"];
    EXPECT_EQ(boss["lives"], 0);
    EXPECT_EQ(boss["currentAction"], "");
    EXPECT_TRUE(end["objects"]["BossWall"]["active"]) << "the arena stays closed";
    EXPECT_EQ(EventFrames(end, "sound", "WallRumble").size(), 1u) << "it closed once";
    EXPECT_EQ(EventFrames(end, "sound", "Stomp").size(), 3u);
    EXPECT_EQ(EventFrames(end, "particles", "Boss1Death").size(), 1u);
    EXPECT_TRUE(EventFrames(end, "sound", "Death").empty()) << "never hit";
    EXPECT_FALSE(EventFrames(end, "sound", "Boss1_Jump").empty()) << "it leapt at the player";
    const Json& player = end["objects"]["Player"]["components"]["PlayerMovement"];
    EXPECT_FALSE(player["allowedToMove"]);
    EXPECT_TRUE(player["immortal"]);
}

TEST(BossStageTest, TheBurstFinishesTheStageOnceThoughBothTheBossAndTheStompFinishIt) {
    const Json end = RunCourse("BossStage", "BossStageRun.txt", kInTheClosingScene, {});
    // Both calls ask for the victory track, which starts once (the second asks for the track already playing);
    // the records are written with the same values and the closing scene is loaded once, after the 2 s fade-out.
    const auto helmet = std::count_if(end["events"].begin(), end["events"].end(), [](const Json& event) {
        return event["type"] == "music" && event["name"] == "Helmet" && event.contains("value") && event["value"] == 1;
    });
    EXPECT_EQ(helmet, 1) << "one fade-in of the victory track";
    const std::vector<int> burst = EventFrames(end, "particles", "Boss1Death");
    ASSERT_EQ(burst.size(), 1u);
    const std::vector<int> closing = EventFrames(end, "scene", "FinalScene");
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_GE(closing[0] - burst[0], 120);
    const Json& prefs = end["prefs"];
    EXPECT_EQ(prefs["BossStage Passed"], 1);
    EXPECT_EQ(prefs["BossStage Stars"], 3) << "under the 30 s target, and a stage without coins";
    EXPECT_LT(prefs["RecordBossStage"].get<float>(), 30.0f);
}

// The boss's lives bar has a place of its own on every screen shape: inside the screen and clear of the player's
// hearts, the clock and the other corner pieces of the interface.
TEST(BossStageTest, TheLivesBarStandsClearOfTheHeartsAndTheCornerPieces) {
    for (const Vector2 screen : {Vector2{1280, 720}, Vector2{1024, 768}, Vector2{2560, 1080}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        auto engine = test::MakeGameEngine();
        engine->GetUi().SetScreenSize(screen);
        test::StartAssetScene(*engine, "BossStage");
        const Boss1* boss = engine->GetWorld().FindObjectOfType<Boss1>();
        ASSERT_NE(boss, nullptr);
        SceneObject& bar = boss->livesSlider->GetObject();
        bar.SetActive(true);
        test::RunFrames(*engine, 1);
        using Rect = RectTransform::Rect;
        const Rect lives = bar.GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(lives.x, 0.0f);
        EXPECT_GE(lives.y, 0.0f);
        EXPECT_LE(lives.x + lives.width, screen.x);
        EXPECT_LE(lives.y + lives.height, screen.y);
        const auto overlaps = [](const Rect& a, const Rect& b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        };
        UserInterface& hub = *UserInterface::instance;
        std::vector<const SceneObject*> pieces;
        for (const Ref<SceneObject>& heart : hub.hearts) pieces.push_back(heart.Get());
        pieces.push_back(hub.heartContainer.Get());
        pieces.push_back(hub.pauseButton.Get());
        pieces.push_back(&hub.timeText->GetObject());
        for (const SceneObject* piece : pieces) {
            ASSERT_NE(piece, nullptr);
            SCOPED_TRACE(piece->Name());
            if (!piece->IsActiveInHierarchy()) continue;
            EXPECT_FALSE(overlaps(lives, piece->GetComponent<RectTransform>()->ScreenRect()));
        }
    }
}

}  // namespace
}  // namespace leapling
