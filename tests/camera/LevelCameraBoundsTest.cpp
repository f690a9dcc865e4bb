// The level camera never shows what lies outside a level: every shipped level and the boss stage is played by
// its solution at each camera zoom the settings offer, and at every frame (the start, the follow and parked
// views, the finish zoom) the view the camera draws must lie inside the scene's camera bounds.

#include "camera/CameraBehaviour.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBounds.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "map/LEVELS_INFO.h"
#include "shell/SavedState.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace leapling {
namespace {

const std::filesystem::path kFixtures = LEAPLING_TEST_FIXTURES;

std::filesystem::path SolutionOf(const std::string& scene) {
    if (scene == "BossStage") return kFixtures / "courses" / "BossStageRun.txt";
    return kFixtures / "solutions" / (scene + ".txt");
}

// How far a drawn view may stray past the bounds: float rounding, far below a pixel.
constexpr float kSlack = 1e-3f;
// Played on after the run, so the finish zoom has closed in on the goal.
constexpr int kFramesAfterTheScript = 240;

class LevelCameraBoundsTest : public testing::TestWithParam<std::string> {};

TEST_P(LevelCameraBoundsTest, TheSolutionNeverShowsBeyondTheLevelsBoundsAtAnyZoom) {
    const std::string scene = GetParam();
    const InputScript script = InputScript::Load(SolutionOf(scene));
    // The settings' zoom slider's ends and middle, on a wide screen and on a 4:3 one.
    struct Case {
        float zoom;
        Vector2 screen;
    };
    for (const Case& c :
         {Case{-2.0f, {1280, 720}}, Case{0.0f, {1280, 720}}, Case{2.0f, {1280, 720}}, Case{2.0f, {1024, 768}}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " on " << c.screen.x << "x" << c.screen.y);
        auto engine = test::MakeGameEngine();
        engine->GetPrefs().SetFloat(SavedState::kCameraZoom, c.zoom);
        engine->GetUi().SetScreenSize(c.screen);
        engine->GetScenes().LoadNow(scene);
        const CameraBounds* bounds = CameraBounds::Of(engine->GetWorld());
        ASSERT_NE(bounds, nullptr) << "the level marks its camera bounds";
        const Vector2 low = bounds->Min();
        const Vector2 high = bounds->Max();
        // The script may end while the player runs on to the goal: play the level's time target out too.
        const LevelInfo* row = LEVELS_INFO::Get(scene);
        ASSERT_NE(row, nullptr);
        const int64_t frames =
            std::max<int64_t>(script.Length(), std::llround(row->goodTime * 60.0f)) + kFramesAfterTheScript;
        float smallestSize = 1e9f;
        bool wonInView = false;
        int outside = 0;
        for (int64_t frame = 0; frame < frames && outside < 5; ++frame) {
            script.Feed(frame, engine->GetInput());
            engine->RunFrame(script.FrameTime(frame).value_or(1.0 / 60.0));
            // The boss stage hands over to the next scene by itself.
            if (engine->GetScenes().ActiveSceneName() != scene) break;
            wonInView = wonInView || CameraBehaviour::instance->isFollowingHelmet;
            const Camera* camera = Camera::Main(engine->GetWorld());
            ASSERT_NE(camera, nullptr);
            // Where the renderer puts the eye this frame, between physics steps.
            const Vector3 eye = engine->GetPhysics().RenderPosition(camera->GetTransform());
            const Vector2 viewLow = camera->ViewMin(c.screen, eye);
            const Vector2 viewHigh = camera->ViewMax(c.screen, eye);
            smallestSize = std::min(smallestSize, camera->orthographicSize);
            const bool inside = viewLow.x >= low.x - kSlack && viewLow.y >= low.y - kSlack &&
                viewHigh.x <= high.x + kSlack && viewHigh.y <= high.y + kSlack;
            if (!inside) {
                ++outside;
                ADD_FAILURE() << "frame " << frame << ": the view (" << viewLow.x << ", " << viewLow.y << ") to ("
                              << viewHigh.x << ", " << viewHigh.y << ") leaves the bounds (" << low.x << ", " << low.y
                              << ") to (" << high.x << ", " << high.y << ")";
            }
        }
        const std::string passed = scene + " Passed";
        EXPECT_TRUE(wonInView) << "the run ended in the finish glide";
        if (scene != "BossStage") {
            EXPECT_EQ(engine->GetPrefs().GetInt(passed), 1)
                << "the solution still wins; deaths " << UserInterface::instance->currentDeathCount << ", time "
                << UserInterface::instance->currentTime;
            EXPECT_LT(smallestSize, 7.0f + c.zoom - 0.25f) << "the finish zoom closed in";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelCameraBoundsTest, testing::ValuesIn(test::CatalogueLevels(true)),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace
}  // namespace leapling
