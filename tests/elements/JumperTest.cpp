/*
 * Puts bodies on jumper pads and follows the throw over two frames. In the first, the overlap
 * begins: the pad springs, plays its sound and leaves a force in the body's ReactToJumper. In the
 * second, the physics step turns that force into velocity, clears it and, for a player, starts the
 * jump animations. The tests read the state after each frame, so the number of frames run is part
 * of what they check.
 */
#include "elements/ElementTestScene.h"
#include "elements/ReactToJumper.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerMovement.h"

#include <gtest/gtest.h>

#include <vector>

namespace leapling {
namespace {

using test::ElementTestScene;
using test::kStep;
using test::PlayerSetup;

// The player's own controller is switched off in these scenes: it would overwrite the horizontal velocity in
// its frame updates and start the jump animation itself while rising.
PlayerMovement& AddIdlePlayer(ElementTestScene& scene, Vector2 at) {
    PlayerMovement& player = scene.AddPlayer(PlayerSetup().At(at.x, at.y));
    player.allowedToMove = false;
    return player;
}

// A state machine on the object and one on a child, each the player scenes' "PlayerStates", which goes to
// "Skin0_JumpStart" on the trigger "JumpStart" and nowhere else.
std::vector<Animator*> AddJumpAnimators(ElementTestScene& scene, SceneObject& object) {
    // The second state machine sits on a child so that the tests can tell a trigger sent to the
    // whole hierarchy from one sent to the body alone.
    SceneObject& child = scene.GetEngine().GetWorld().CreateObject("Skin", &object.GetTransform());
    std::vector<Animator*> animators{&object.AddComponent<Animator>(), &child.AddComponent<Animator>()};
    for (Animator* animator : animators) animator->SetController("PlayerStates");
    return animators;
}

// The expected force is read after the first frame, the velocity and push after the second. The
// push is compared only for a body with a PlayerMovement, so a crate's value is not used.
struct ThrowCase {
    const char* name;
    bool player;
    float padDegrees;
    float padForce;
    Vector3 expectedForce;
    Vector2 expectedVelocity;  // from (3, -4) before the throw
    float expectedPush;
};

TEST(JumperTest, APadThrowsTheBodyInItsNextPhysicsStepAlongThePadsUpAxis) {
    // Turned by -30 degrees the pad's up axis is (sin 30, cos 30).
    const float lift = 1000.0f * 0.8660254f;
    // Upright, 950 * 0.02 = 19 replaces the falling speed of -4. On the tilted pad the lift is
    // about 866 * 0.02 = 17.32: the player keeps x = 3, rises at -4 + 17.32 = 13.32 and gets a
    // push of 500 * 0.035 = 17.5, while the crate loses its old velocity and leaves with (10,
    // 17.32). On its side the pad's up axis is -x, so the player's velocity stays as it was and
    // the push is -14.
    const ThrowCase cases[] = {
        {"player, upright pad: stopped and thrown up", true, 0.0f, 950.0f, {0.0f, 950.0f, 0.0f}, {0.0f, 19.0f}, 0.0f},
        {"player, tilted pad: keeps its velocity, gains the lift, the sideways part becomes its push",
         true,
         -30.0f,
         1000.0f,
         {500.0f, lift, 0.0f},
         {3.0f, -4.0f + lift * kStep},
         500.0f * 0.035f},
        {"player, pad on its side: all push, no lift",
         true,
         90.0f,
         400.0f,
         {-400.0f, 0.0f, 0.0f},
         {3.0f, -4.0f},
         -400.0f * 0.035f},
        {"crate, upright pad", false, 0.0f, 950.0f, {0.0f, 950.0f, 0.0f}, {0.0f, 19.0f}, 0.0f},
        {"crate, tilted pad: stopped and thrown along the axis",
         false,
         -30.0f,
         1000.0f,
         {500.0f, lift, 0.0f},
         {500.0f * kStep, lift * kStep},
         0.0f},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ElementTestScene scene;
        scene.AddPad("Pad", {0.0f, 0.0f}, c.padDegrees, c.padForce);
        SceneObject& body = c.player ? AddIdlePlayer(scene, {0.0f, 0.0f}).GetObject() : scene.AddCrate("Crate", {});
        // The player from the scene already has this component; a crate has to be given it.
        if (!c.player) body.AddComponent<ReactToJumper>();
        auto& reaction = *body.GetComponent<ReactToJumper>();
        Rigidbody2D& rb = *body.GetComponent<Rigidbody2D>();
        // Both parts start away from zero so that a body that is stopped first can be told from
        // one that keeps its velocity.
        rb.SetVelocity({3.0f, -4.0f});

        scene.RunFrames(1);  // the overlap begins after this step: the throw waits for the next one
        EXPECT_NEAR(reaction.forceToApply.x, c.expectedForce.x, 1e-3f);
        EXPECT_NEAR(reaction.forceToApply.y, c.expectedForce.y, 1e-3f);
        EXPECT_EQ(rb.Velocity().x, 3.0f);
        EXPECT_EQ(rb.Velocity().y, -4.0f);

        scene.RunFrames(1);
        EXPECT_NEAR(rb.Velocity().x, c.expectedVelocity.x, 1e-4f);
        EXPECT_NEAR(rb.Velocity().y, c.expectedVelocity.y, 1e-4f);
        // The force is used up by the step that applied it; left in place, it would throw the body
        // again in the next one.
        EXPECT_EQ(reaction.forceToApply.Length(), 0.0f);
        if (const PlayerMovement* player = body.GetComponent<PlayerMovement>()) {
            EXPECT_NEAR(player->customHorizontalForce, c.expectedPush, 1e-4f);
        }

        // Standing on in the pad throws nothing more: the force was for one step.
        scene.RunFrames(2);
        EXPECT_NEAR(rb.Velocity().x, c.expectedVelocity.x, 1e-4f);
        EXPECT_NEAR(rb.Velocity().y, c.expectedVelocity.y, 1e-4f);
    }
}

// The state after the throw is expected of every animator on the body and its child.
struct SignalCase {
    const char* name;
    bool player;
    const char* stateAfterThrow;
};

TEST(JumperTest, TouchingAPadSpringsItAndPlaysItsSoundAndTheThrowStartsThePlayersJumpAnimations) {
    const SignalCase cases[] = {
        {"player: every state machine of the body and its children", true, "Skin0_JumpStart"},
        {"crate: no jump animation", false, "Idle"},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ElementTestScene scene;
        scene.AddSoundsAndEffects({"Spring", "Boing"});
        // The sound is named here because the default of AddPad is "Spring", which the sound
        // player knows as well; a pad that ignored its own setting would play the wrong one.
        SceneObject& pad = scene.AddPad("Pad", {0.0f, 0.0f}, 0.0f, 950.0f, "Boing");
        SceneObject& body = c.player ? AddIdlePlayer(scene, {0.0f, 0.0f}).GetObject() : scene.AddCrate("Crate", {});
        if (!c.player) body.AddComponent<ReactToJumper>();
        // The crate gets the same two state machines, so its case shows that they are left alone
        // and not merely absent.
        const std::vector<Animator*> animators = AddJumpAnimators(scene, body);
        const Animator& padAnimator = *pad.GetComponent<Animator>();
        EXPECT_EQ(padAnimator.CurrentStateName(), "Rest");

        scene.RunFrames(1);
        EXPECT_EQ(padAnimator.CurrentStateName(), "Jump");
        const std::vector<GameEvent> sounds = scene.Events("sound");
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].name, "Boing");  // the pad's own sound, not the shipped pad's
        EXPECT_EQ(sounds[0].frame, 0);
        // The touch alone does not start the jump animation. It comes with the throw, one frame
        // later.
        for (const Animator* animator : animators) EXPECT_EQ(animator->CurrentStateName(), "Idle");

        scene.RunFrames(1);
        for (const Animator* animator : animators) EXPECT_EQ(animator->CurrentStateName(), c.stateAfterThrow);
        // The body has not entered the pad anew, so there is still just the one sound.
        EXPECT_EQ(scene.Events("sound").size(), 1u);
    }
}

TEST(JumperTest, APlayerThatCannotDieIsLeftAloneByThePad) {
    ElementTestScene scene;
    scene.AddSoundsAndEffects({"Spring"});
    // The pad is tilted so that a throw would show in the velocity and in the horizontal push.
    SceneObject& pad = scene.AddPad("Pad", {0.0f, 0.0f}, -30.0f, 1000.0f);
    PlayerMovement& player = AddIdlePlayer(scene, {0.0f, 0.0f});
    // Set before the first frame, because the overlap with the pad begins in that frame.
    player.immortal = true;
    const std::vector<Animator*> animators = AddJumpAnimators(scene, player.GetObject());
    Rigidbody2D& rb = scene.Body(player);
    rb.SetVelocity({3.0f, -4.0f});

    // Touch and throw take two frames; the third leaves room for a late reaction.
    scene.RunFrames(3);
    EXPECT_EQ(player.GetComponent<ReactToJumper>()->forceToApply.Length(), 0.0f);
    EXPECT_EQ(rb.Velocity().x, 3.0f);
    EXPECT_EQ(rb.Velocity().y, -4.0f);
    EXPECT_EQ(player.customHorizontalForce, 0.0f);
    EXPECT_EQ(pad.GetComponent<Animator>()->CurrentStateName(), "Rest");
    EXPECT_TRUE(scene.Events("sound").empty());
    for (const Animator* animator : animators) EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST(JumperTest, TwoPadsTouchedBeforeOneStepThrowOnlyWithTheLastOne) {
    ElementTestScene scene;
    scene.AddSoundsAndEffects({"Low", "High"});
    // Both pads lie at the same place, so the crate meets them in the same step.
    scene.AddPad("LowPad", {0.0f, 0.0f}, 0.0f, 500.0f, "Low");
    scene.AddPad("HighPad", {0.0f, 0.0f}, 0.0f, 800.0f, "High");
    SceneObject& crate = scene.AddCrate("Crate", {});
    auto& reaction = crate.AddComponent<ReactToJumper>();

    scene.RunFrames(1);
    // Both pads sprang; the one heard last set the throw.
    const std::vector<GameEvent> sounds = scene.Events("sound");
    ASSERT_EQ(sounds.size(), 2u);
    // The test does not assume which pad is reported first. It takes the order from the recorded
    // sounds and expects the force of the second.
    const float lastForce = sounds[1].name == "High" ? 800.0f : 500.0f;
    EXPECT_EQ(reaction.forceToApply.y, lastForce);

    scene.RunFrames(1);
    // The velocity is 800 * 0.02 = 16 or 500 * 0.02 = 10. Adding the two forces up would give 26
    // and fail.
    EXPECT_NEAR(crate.GetComponent<Rigidbody2D>()->Velocity().y, lastForce * kStep, 1e-4f);
}

}  // namespace
}  // namespace leapling
