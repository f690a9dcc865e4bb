/*
 * Checks four small decorative behaviours by running frames and reading the result: blinking, a
 * message that starts a blink, rotation, and animators that start late. The blink tests share
 * AddSign, which builds the sprite, and WatchBlink, which makes the call and counts the changes
 * that follow. The delay tests read the chosen delay from the component's report, first to compare
 * it with the frame in which the animator starts, then to compare whole runs by seed.
 */
#include "elements/BlinkSpriteRenderer.h"
#include "elements/ElementTestScene.h"
#include "elements/SimpleRotation.h"
#include "elements/StartAnimatorWithRandomDelay.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "support/CourseRun.h"
#include "support/GameTestEngine.h"
#include "support/Reported.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace leapling {
namespace {

using test::ElementTestScene;

struct BlinkCase {
    const char* name;
    bool startsVisible;
    // Seconds each phase lasts.
    float time;
    int steps;
    // Expected number of flips, counting the one made by the call itself.
    int phases;
};

// How often the sprite flips, frame by frame, from the call on, and how it ends.
struct Flips {
    int count = 0;
    int lastFrame = 0;
    bool endsVisible = false;
};

// Notes the sprite's state before making the call, so a flip made by the call itself is counted,
// at frame 0. After that the sprite is read once a frame for 100 frames, or 2 s, which must be
// longer than the longest blink watched.
template <class Call>
Flips WatchBlink(ElementTestScene& scene, SpriteRenderer& sprite, Call call) {
    Flips flips;
    bool visible = sprite.IsEnabled();
    call();
    for (int frame = 0; frame <= 100; ++frame) {
        if (frame > 0) scene.RunFrames(1);
        // Only changes are counted. Two flips within one frame would cancel out and go unseen.
        if (sprite.IsEnabled() == visible) continue;
        visible = sprite.IsEnabled();
        ++flips.count;
        flips.lastFrame = frame;
    }
    flips.endsVisible = visible;
    return flips;
}

SpriteRenderer& AddSign(ElementTestScene& scene, bool visible) {
    SceneObject& sign = scene.GetEngine().GetWorld().CreateObject("Sign");
    auto& sprite = sign.AddComponent<SpriteRenderer>();
    sprite.SetEnabled(visible);
    sign.AddComponent<BlinkSpriteRenderer>();
    // One frame passes so that the sign is already running when a test makes its call.
    scene.RunFrames(1);
    return sprite;
}

TEST(DecorativeTest, ABlinkFlipsTheSpriteOncePerPhaseAndAlwaysEndsVisible) {
    const BlinkCase cases[] = {
        {"no steps on a visible sprite: hidden, then shown", true, 0.1f, 0, 2},
        {"negative steps alike", true, 0.1f, -3, 2},
        {"an even count ends visible after that many phases", true, 0.1f, 4, 4},
        {"an odd count takes one phase more", true, 0.1f, 3, 4},
        {"one step on a hidden sprite shows it", false, 0.1f, 1, 1},
        {"the boss's blink", true, 0.16f, 7, 8},
    };
    // A new scene for each case, so that no blink carries over into the next.
    for (const BlinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        ElementTestScene scene;
        SpriteRenderer& sprite = AddSign(scene, c.startsVisible);
        auto& blink = *sprite.GetComponent<BlinkSpriteRenderer>();
        const Flips flips = WatchBlink(scene, sprite, [&] { blink.Blink(c.time, c.steps); });
        EXPECT_EQ(flips.count, c.phases);
        EXPECT_TRUE(flips.endsVisible);
        // The first flip at once, then one at the end of each phase but the last.
        const int framesPerPhase = static_cast<int>(std::lround(c.time / test::kStep));
        // For 0.1 s and 3 steps a phase is 5 frames and there are 4 phases, so the last flip falls
        // on frame 15. The boss's blink has 8 phases of 8 frames and ends on frame 56. The
        // division is rounded because it may come out just below a whole number.
        EXPECT_EQ(flips.lastFrame, (c.phases - 1) * framesPerPhase);
    }
}

TEST(DecorativeTest, AnAnimationEventBlinksWithSecondsAndStepsInItsOneArgument) {
    ElementTestScene scene;
    SpriteRenderer& sprite = AddSign(scene, true);
    SceneObject& sign = sprite.GetObject();
    // The text holds the seconds, then the steps. 0.1 and 3 give four flips, as the direct call
    // with the same values does.
    const Flips flips = WatchBlink(scene, sprite, [&] { sign.SendMessage("Blink", std::string("0.1 3")); });
    EXPECT_EQ(flips.count, 4);

    // Text that is not a number must leave the sprite alone and write one log entry quoting it.
    // The count of one also shows that the valid message before it logged nothing.
    const Flips none = WatchBlink(scene, sprite, [&] { sign.SendMessage("Blink", std::string("fast")); });
    EXPECT_EQ(none.count, 0);
    const std::vector<GameEvent> logs = scene.Events("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].name.find("\"fast\""), std::string::npos) << logs[0].name;
}

TEST(DecorativeTest, ARotationSpinsAboutTheWorldAxesOrAboutTheObjectsOwnTiltedOnes) {
    // Tilted a quarter turn about x, the object's own z axis points down the world's y axis.
    for (const bool global : {true, false}) {
        SCOPED_TRACE(global ? "global" : "own axes");
        ElementTestScene scene;
        SceneObject& object = scene.GetEngine().GetWorld().CreateObject("Spinner");
        object.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        auto& rotation = object.AddComponent<SimpleRotation>();
        // 45 degrees a second for 2 s make a quarter turn.
        rotation.rotation = {0.0f, 0.0f, 45.0f};
        rotation.global = global;
        scene.RunFrames(100);  // 2 s of frame updates
        const Vector3 ownZ = object.GetTransform().TransformDirection({0.0f, 0.0f, 1.0f});
        // The tilted z axis starts at (0,-1,0). A quarter turn about the world's z carries it to
        // (1,0,0), while a turn about itself leaves it where it was.
        const Vector3 expected = global ? Vector3{1.0f, 0.0f, 0.0f} : Vector3{0.0f, -1.0f, 0.0f};
        EXPECT_NEAR(ownZ.x, expected.x, 1e-3f);
        EXPECT_NEAR(ownZ.y, expected.y, 1e-3f);
        EXPECT_NEAR(ownZ.z, expected.z, 1e-3f);
    }
}

TEST(DecorativeTest, AHeldBackAnimatorStartsAfterItsOwnRandomDelayOrExactlyAFixedOne) {
    ElementTestScene scene;
    World& world = scene.GetEngine().GetWorld();
    std::vector<StartAnimatorWithRandomDelay*> holds;
    for (int i = 0; i < 4; ++i) {
        SceneObject& object = world.CreateObject("Light" + std::to_string(i));
        object.AddComponent<Animator>().SetController("elements/Coin");
        holds.push_back(&object.AddComponent<StartAnimatorWithRandomDelay>());
    }
    // Equal limits leave a single possible delay. The other three copies keep the component's own
    // limits, which the checks below expect to lie within 0 and 2 s.
    holds[3]->minDelay = 0.3f;
    holds[3]->maxDelay = 0.3f;
    // After this frame the animators are held and the delays chosen; the waiting is counted from
    // here.
    scene.RunFrames(1);

    std::vector<float> delays;
    for (StartAnimatorWithRandomDelay* hold : holds) {
        EXPECT_FALSE(hold->GetComponent<Animator>()->IsEnabled());
        delays.push_back(test::Reported(*hold, "delay").get<float>());
    }
    EXPECT_EQ(delays[3], 0.3f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(delays[i], 0.0f);
        EXPECT_LE(delays[i], 2.0f);
        // Each copy has to draw its own delay, or the lights would all start together.
        for (int j = 0; j < i; ++j) EXPECT_NE(delays[i], delays[j]) << "copies " << i << " and " << j;
    }
    // Each animator comes back in the frame that completes its own wait.
    for (int frame = 1; frame <= 101; ++frame) {
        scene.RunFrames(1);
        const float waited = test::kStep * static_cast<float>(frame);
        for (size_t i = 0; i < holds.size(); ++i) {
            const bool started = holds[i]->GetComponent<Animator>()->IsEnabled();
            // Compared in both directions, so starting a frame early fails as surely as starting
            // late. The small allowance absorbs rounding: 15 steps of 0.02 s may add up to
            // slightly less than 0.3.
            EXPECT_EQ(started, waited + 1e-5f >= delays[i]) << "copy " << i << " at " << waited << " s";
        }
    }
}

// Each call plays the saw scene from the start with the given seed and collects the three delays
// from its report.
TEST(DecorativeTest, RandomDelaysRepeatExactlyInTwoRunsWithTheSameSeed) {
    auto delays = [](uint32_t seed) {
        const nlohmann::json report = nlohmann::json::parse(
            RunHeadlessReport({test::FixtureScene("elements/Saws"), "", 2, {"Saw1", "Saw2", "Saw3"}, seed}));
        std::vector<float> found;
        for (const char* saw : {"Saw1", "Saw2", "Saw3"}) {
            found.push_back(report["objects"][saw]["components"]["StartAnimatorWithRandomDelay"]["delay"]);
        }
        return found;
    };
    const std::vector<float> first = delays(7);
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    // A second run in the same process must give the same delays, so nothing may carry over from
    // the first.
    EXPECT_EQ(delays(7), first);
    // The lists differ as soon as one delay does.
    EXPECT_NE(delays(8), first);
}

}  // namespace
}  // namespace leapling
