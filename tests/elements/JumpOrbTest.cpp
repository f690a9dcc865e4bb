/*
 * Checks how an orb disappears when used and how it returns. The wait is counted in frames of
 * fixed length, so a test can stand one frame before the return and then step onto it.
 */
#include "elements/ElementTestScene.h"
#include "elements/JumpOrb.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace leapling {
namespace {

using test::ElementTestScene;

// Whether every part of the orb is shown and touchable, or every part is gone; a mix fails.
void ExpectAvailable(const JumpOrb& orb, bool available) {
    EXPECT_EQ(orb.GetComponent<SpriteRenderer>()->IsEnabled(), available);
    EXPECT_EQ(orb.GetComponent<Collider2D>()->IsEnabled(), available);
    EXPECT_EQ(orb.particles->IsActiveSelf(), available);
    EXPECT_EQ(orb.light->IsActiveSelf(), available);
}

struct RespawnCase {
    const char* name;
    bool useRespawnTime;
    float seconds;
    int pausedFrames;  // after the first 10 frames of the wait
};

TEST(JumpOrbTest, AUsedOrbHidesAndBurstsAtOnceAndComesBackAfterItsGameTimeWithItsStateMachineRestarted) {
    const RespawnCase cases[] = {
        {"Respawn with the orb's respawn time", true, 0.5f, 0},
        {"a routine of 1 s", false, 1.0f, 0},
        {"a routine of 1 s with a pause in the middle", false, 1.0f, 40},
    };
    for (const RespawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        ElementTestScene scene;
        scene.AddSoundsAndEffects({});
        JumpOrb& orb = scene.AddOrb({2.0f, 3.0f});
        // The routine cases get 9 s here, so an orb that waited by this field instead of the
        // routine's argument would still be gone after 1 s.
        orb.respawnTime = c.useRespawnTime ? c.seconds : 9.0f;
        const Animator& animator = *orb.GetComponent<Animator>();
        // 20 frames are 0.4 s, longer than the 0.25 s of "Appear".
        scene.RunFrames(20);  // past its appearing
        ASSERT_EQ(animator.CurrentStateName(), "Idle");
        ExpectAvailable(orb, true);

        if (c.useRespawnTime) {
            orb.Respawn();
        } else {
            orb.StartRoutine(orb.RespawnCoroutine(c.seconds));
        }
        // No frame has run since the call, so the hiding must happen inside it.
        ExpectAvailable(orb, false);
        std::vector<GameEvent> bursts;
        for (const GameEvent& event : scene.Events("particles")) {
            if (event.name == "JumpOrb") bursts.push_back(event);
        }
        ASSERT_EQ(bursts.size(), 1u);
        ASSERT_TRUE(bursts[0].position);
        EXPECT_EQ(bursts[0].position->x, 2.0f);
        EXPECT_EQ(bursts[0].position->y, 3.0f);

        // Frames of 0.02 s: the wait ends in the frame that completes it, not one earlier.
        const int waitFrames = static_cast<int>(std::lround(c.seconds / test::kStep));
        // For 0.5 s the wait is 25 frames: 10 here, 14 after the pause, and the last one alone. In
        // the paused case 10 + 40 frames would already fill the 1 s if paused frames counted.
        scene.RunFrames(10);
        Time& time = scene.GetEngine().GetTime();
        time.SetTimeScale(0.0f);
        scene.RunFrames(c.pausedFrames);
        time.SetTimeScale(1.0f);
        scene.RunFrames(waitFrames - 11);
        ExpectAvailable(orb, false);
        scene.RunFrames(1);
        ExpectAvailable(orb, true);
        // The orb's own object must stay active, since switching it off ends the wait, as the next
        // test shows.
        EXPECT_TRUE(orb.GetObject().IsActiveInHierarchy());
        EXPECT_TRUE(orb.particles->IsActiveInHierarchy());
        // Restarted in the routines' pass, then played on by this frame's animator pass.
        EXPECT_EQ(animator.CurrentStateName(), "Appear");
        EXPECT_NEAR(animator.NormalizedTime(), test::kStep / 0.25f, 1e-4f);  // "Appear" lasts 0.25 s
    }
}

TEST(JumpOrbTest, AnOrbSwitchedOffWhileGoneStaysHidden) {
    ElementTestScene scene;
    JumpOrb& orb = scene.AddOrb({0.0f, 0.0f});
    orb.respawnTime = 0.2f;
    scene.RunFrames(1);
    orb.Respawn();
    // The wait takes 10 frames, so the orb is switched off half way through.
    scene.RunFrames(5);
    orb.GetObject().SetActive(false);
    scene.RunFrames(1);
    orb.GetObject().SetActive(true);
    // 30 frames are three times the whole wait, so a routine that had survived or started afresh
    // would have brought the orb back.
    scene.RunFrames(30);
    ExpectAvailable(orb, false);
}

}  // namespace
}  // namespace leapling
