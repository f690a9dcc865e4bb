/*
 * Checks the player controller by running engine frames over small scenes built in code and
 * reading back velocities, facing, animation parameters and recorded events. Most tests walk a
 * table of cases and build a new scene for each, so no state passes from one case to the next.
 * Inside a case the order matters: blocks, player and fields come first, then the input, then the
 * frames, because the controller picks up its setup when the first frame starts it. RunFrames
 * gives each frame exactly one physics step, which lets the tests state values frame by frame; the
 * keyboard timing test drives the engine at its own frame rates instead.
 */
#include "player/PlayerMovement.h"

#include "camera/CameraArea.h"
#include "camera/CameraBehaviour.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerTestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace leapling {
namespace {

using test::PlayerSetup;
using test::PlayerTestScene;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One frame of keys takes a smoothed axis to full tilt: its sensitivity (100 per second) times 0.02 s passes 1.
constexpr float kOneFrameOfKeys = 1.0f;

// expectedSpeed is the factor on the axis reading: 8 is the default speed of PlayerSetup, 3 the
// underwater speed that the test sets.
struct RunningCase {
    const char* name;
    bool underwater;
    float expectedSpeed;
};

// With the stick at 0.6 the axis reads (0.6 - 0.2) / (1 - 0.2) = 0.5, so the body should run at
// 0.5 * 8 = 4 on land and at 0.5 * 3 = 1.5 underwater.
TEST(PlayerMovementTest, RunsAtInputTimesSpeedAndStopsTheFrameTheAxisReadsZero) {
    const RunningCase cases[] = {
        {"on land", false, 8.0f},
        {"underwater preset in the scene", true, 3.0f},
    };
    for (const RunningCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        PlayerMovement& player = scene.AddPlayer();
        // Set in both cases, so the land case also proves that this speed is ignored while
        // underwater is false.
        player.underwaterSpeed = 3.0f;
        player.underwater = c.underwater;
        Rigidbody2D& body = scene.Body(player);
        // The default player has no gravity, so the -2 stays as it is unless the controller writes
        // to it.
        body.SetVelocity({0.0f, -2.0f});
        scene.MoveStick(0.6f);  // half-way past the stick's dead zone of 0.2
        scene.RunFrames(3);
        EXPECT_NEAR(player.inputVector.x, 0.5f, 1e-6f);
        // Multiplies the axis as it was read and not an ideal 0.5, so the small error allowed in
        // the line before can't upset this tighter comparison.
        EXPECT_FLOAT_EQ(body.Velocity().x, player.inputVector.x * c.expectedSpeed);
        EXPECT_FLOAT_EQ(body.Velocity().y, -2.0f);  // running leaves the vertical velocity alone

        // A single frame follows the release, so a run that faded out over several frames would
        // fail here.
        scene.MoveStick(0.0f);
        scene.RunFrames(1);
        EXPECT_EQ(player.inputVector.x, 0.0f);
        EXPECT_EQ(body.Velocity().x, 0.0f);  // no deceleration of its own
    }
}

// A timeScale of 0 is the pause. Mirrored means facing left. Where a turn is expected,
// startMirrored is the opposite of expectMirrored, so a controller that does nothing can't pass
// those cases.
struct FacingCase {
    const char* name;
    float stick;
    bool leftWall;
    bool rightWall;
    float timeScale;
    bool startMirrored;
    bool expectMirrored;
};

// On the keyboard the run starts and stops as briskly as on a stick: full speed at the latest in the third frame
// after the press, standing still in the third after the release, at a 60 Hz and a 144 Hz frame rate alike.
TEST(PlayerMovementTest, KeysReachFullSpeedAndStopWithinThreeFramesAtAnyFrameRate) {
    // A held key adds 100 / 60 = 1.67 in one frame at 60 Hz, which is past full tilt at once. At
    // 144 Hz it adds 100 / 144 = 0.69, so full tilt takes a second frame.
    for (const double frameRate : {60.0, 144.0}) {
        for (const char* key : {"Right", "D"}) {
            SCOPED_TRACE(std::string(key) + " at " + std::to_string(frameRate) + " Hz");
            PlayerTestScene scene;
            PlayerMovement& player = scene.AddPlayer();
            Engine& engine = scene.GetEngine();
            // Gets the scene's first frame out of the way, so that the three frames counted after
            // the press are ordinary ones.
            engine.RunFrame(1.0 / frameRate);
            scene.HoldKey(key, true);
            for (int frame = 0; frame < 3; ++frame) engine.RunFrame(1.0 / frameRate);
            EXPECT_FLOAT_EQ(scene.Body(player).Velocity().x, player.speed);
            scene.HoldKey(key, false);
            for (int frame = 0; frame < 3; ++frame) engine.RunFrame(1.0 / frameRate);
            EXPECT_EQ(scene.Body(player).Velocity().x, 0.0f);
        }
    }
}

// The cases fix an order of precedence: a wall on the right decides first, then a wall on the
// left, then the input, and with none of these the facing stays as it was. A wall turns the player
// towards itself, so a left wall gives a mirrored sprite even under right input.
TEST(PlayerMovementTest, FacesTheInputUnlessAWallIsBesideItAndNotWhilePaused) {
    const FacingCase cases[] = {
        {"right input faces right", 1.0f, false, false, 1.0f, true, false},
        {"left input faces left", -1.0f, false, false, 1.0f, false, true},
        {"no input keeps facing left", 0.0f, false, false, 1.0f, true, true},
        {"no input keeps facing right", 0.0f, false, false, 1.0f, false, false},
        {"a left wall beats right input", 1.0f, true, false, 1.0f, false, true},
        {"a right wall beats left input", -1.0f, false, true, 1.0f, true, false},
        {"the right wall wins over the left one", -1.0f, true, true, 1.0f, true, false},
        {"paused, input does not turn it", -1.0f, false, false, 0.0f, false, false},
        {"paused, a wall does not turn it", 0.0f, true, false, 0.0f, false, false},
    };
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        // Walls 0.02 beyond the sides of the 1 x 1 collider, at the pivot's height.
        if (c.leftWall) scene.AddBlock("LeftWall", {-1.02f, 0.0f}, {1.0f, 2.0f});
        if (c.rightWall) scene.AddBlock("RightWall", {1.02f, 0.0f}, {1.0f, 2.0f});
        PlayerMovement& player = scene.AddPlayer();
        World& world = scene.GetEngine().GetWorld();
        // The renderers have to be in place before the first frame, because the controller gathers
        // them at start-up. One sits on the player itself and one on a child, to show that both
        // are found.
        auto& own = player.GetObject().AddComponent<SpriteRenderer>();
        auto& child = world.CreateObject("Sprite", &player.GetTransform()).AddComponent<SpriteRenderer>();
        SceneObject& hidden = world.CreateObject("HiddenSkin", &player.GetTransform());
        auto& hiddenRenderer = hidden.AddComponent<SpriteRenderer>();
        hidden.SetActive(false);  // not gathered at start-up, so never turned
        for (SpriteRenderer* renderer : {&own, &child, &hiddenRenderer}) renderer->flipX = c.startMirrored;
        // The stick still moves when the time scale is 0, so in the paused case the input is there
        // and must be left without effect.
        scene.GetEngine().GetTime().SetTimeScale(c.timeScale);
        scene.MoveStick(c.stick);
        scene.RunFrames(1);  // one frame: running off would take it away from the wall
        EXPECT_EQ(own.flipX, c.expectMirrored);
        EXPECT_EQ(child.flipX, c.expectMirrored);
        EXPECT_EQ(hiddenRenderer.flipX, c.startMirrored);
    }
}

// Letter keys and arrow keys both feed Horizontal and Vertical, while the arrows also feed axes of
// their own. A and Right together therefore leave Horizontal at 0 with the right arrow axis at
// full.
struct InputCase {
    const char* name;
    std::vector<std::string> keys;
    float stick;  // feeds Horizontal, not the arrows
    Vector2 expected;
};

// The two main axes are judged together. With A, Right and W held, Horizontal reads 0 but Vertical
// reads 1, so the arrows stay out of it and the result is (0, 1), not (1, 1).
TEST(PlayerMovementTest, ArrowAxesStandInOnlyWhileBothMainAxesReadExactlyZero) {
    const float ramp = kOneFrameOfKeys;
    const InputCase cases[] = {
        {"A and Right cancel out in Horizontal, the arrows steer right", {"A", "Right"}, 0.0f, {ramp, 0.0f}},
        {"D and Left cancel out, the arrows steer left", {"D", "Left"}, 0.0f, {-ramp, 0.0f}},
        {"W and Down cancel out in Vertical, the vertical arrow counts", {"W", "Down"}, 0.0f, {0.0f, -ramp}},
        {"Vertical held, the arrows are ignored", {"A", "Right", "W"}, 0.0f, {0.0f, ramp}},
        {"D and Left cancel out but the stick holds Horizontal, the left arrow is ignored",
         {"D", "Left"},
         1.0f,
         {1.0f, 0.0f}},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        PlayerMovement& player = scene.AddPlayer();
        // The keys go down before the frame runs, so opposite ones cancel out from the first
        // reading and no half-ramped value is left over.
        for (const std::string& key : c.keys) scene.HoldKey(key, true);
        if (c.stick != 0.0f) scene.MoveStick(c.stick);
        scene.RunFrames(1);
        EXPECT_NEAR(player.inputVector.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(player.inputVector.y, c.expected.y, 1e-6f);
        EXPECT_FLOAT_EQ(scene.Body(player).Velocity().x, player.inputVector.x * player.speed);
    }
}

// onScreen holds what is written to the virtual axes, x for Horizontal and y for Vertical;
// expected is the input vector the controller should end up with.
struct TouchCase {
    const char* name;
    bool finger;
    Vector2 onScreen;
    Vector2 expected;
};

// D is held in every case and would give a full 1 to the right. A result of (0, 0) with a finger
// down therefore shows that the keyboard is shut out even when the on-screen stick gives nothing
// to replace it.
TEST(PlayerMovementTest, AFingerOnTheScreenHandsControlToTheOnScreenControls) {
    const TouchCase cases[] = {
        {"a finger down, the on-screen stick steers", true, {-0.4f, 0.7f}, {-0.4f, 0.7f}},
        {"a finger down with the stick at rest, the held key counts for nothing", true, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {"no finger, the on-screen axes are ignored", false, {-0.4f, 0.7f}, {kOneFrameOfKeys, 0.0f}},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        PlayerMovement& player = scene.AddPlayer();
        Input& input = scene.GetEngine().GetInput();
        scene.HoldKey("D", true);
        // Both virtual axes are written in every case, with or without a finger, so the touch
        // event alone decides which source is used.
        input.Virtual().SetVirtualAxis("Horizontal", c.onScreen.x);
        input.Virtual().SetVirtualAxis("Vertical", c.onScreen.y);
        if (c.finger) input.Feed(InputEvent::Touch(InputEventType::TouchDown, 1, {0.5f, 0.8f}));
        scene.RunFrames(1);
        EXPECT_NEAR(player.inputVector.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(player.inputVector.y, c.expected.y, 1e-6f);
        const Vector2 velocity = scene.Body(player).Velocity();
        EXPECT_FLOAT_EQ(velocity.x, player.inputVector.x * player.speed);
        EXPECT_EQ(velocity.y, 0.0f);  // the vertical axis is read but moves nothing
    }
}

// services says whether the hub, sound player and particle spawner are in the scene. Without them
// the landing must still clear the push and simply record no events.
struct LandingCase {
    const char* name;
    const char* groundTag;
    bool services;
    float pushAfterLanding;
};

TEST(PlayerMovementTest, LandingPlaysItsEffectsOnceAndClearsThePushUnlessOnAMovingPlatform) {
    const LandingCase cases[] = {
        {"plain ground", "Untagged", true, 0.0f},
        {"a moving platform", "MovingPlatform", true, 3.0f},
        {"no hub, sound or particle players in the scene", "Untagged", false, 0.0f},
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        if (c.services) scene.AddServices();
        scene.AddBlock("Ground", {0.0f, 0.0f}, {40.0f, 1.0f}, c.groundTag);
        PlayerMovement& player = scene.AddPlayer(PlayerSetup().At(0.0f, 2.0f).Gravity(1.0f));
        player.customHorizontalForce = 3.0f;
        player.horizontalForceDecreaseSpeed = 0.0f;  // the push only ends by landing here

        int landingFrame = -1;
        // Runs one frame at a time to find the exact frame of the landing, counted from 0 to match
        // the frame numbers in the events. If the player never lands within 100 frames,
        // landingFrame stays -1 and the assertion after the loop ends the test.
        for (int frame = 0; frame < 100 && landingFrame < 0; ++frame) {
            scene.RunFrames(1);
            if (player.IsGrounded()) landingFrame = frame;
        }
        // The feet start at 2 - 0.5 = 1.5 and the ground's top is at 0.5, so a player grounded in
        // the first few frames would be reporting ground a whole unit away.
        ASSERT_GE(landingFrame, 5);  // it fell first
        EXPECT_EQ(player.customHorizontalForce, c.pushAfterLanding);
        // Read before the 20 further frames, because on the moving platform the push of 3 lives on
        // and carries the player about 20 * 0.02 * 3 = 1.2 units away from the landing point.
        const Vector3 landedAt = player.GetTransform().Position();
        scene.RunFrames(20);  // standing on: no more landings

        const std::vector<GameEvent> sounds = scene.Events("sound");
        const std::vector<GameEvent> particles = scene.Events("particles");
        const std::vector<GameEvent> vibrations = scene.Events("vibration");
        if (!c.services) {
            EXPECT_TRUE(sounds.empty() && particles.empty() && vibrations.empty());
            continue;
        }
        // A size of exactly 1 after the 20 extra frames is what proves that standing on the ground
        // doesn't count as landing again. The assertion also guards the index below.
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].name, "Collision");
        EXPECT_EQ(sounds[0].frame, landingFrame);
        ASSERT_EQ(particles.size(), 1u);
        EXPECT_EQ(particles[0].name, "Dust");
        EXPECT_EQ(particles[0].frame, landingFrame);
        ASSERT_TRUE(particles[0].position);
        EXPECT_NEAR(particles[0].position->x, landedAt.x, 1e-5f);
        EXPECT_NEAR(particles[0].position->y, landedAt.y, 1e-5f);
        ASSERT_EQ(vibrations.size(), 1u);
        EXPECT_EQ(vibrations[0].frame, landingFrame);
        EXPECT_EQ(vibrations[0].value, 20.0);
    }
}

// velocitiesSeen has one entry for each physics step, so an empty list means that no step ran at
// all.
struct PushCase {
    const char* name;
    bool leftWall;
    bool rightWall;
    float push;
    float timeScale;
    std::vector<float> velocitiesSeen;  // after the player's first two physics steps
    float pushAfterTwoFrames;
};

// In each frame the physics step adds the push first, then the frame update fades or ends it. Away
// from the wall the steps see 5 and 4 in size and 3.2 is left. Against the wall the first step
// still adds 5, then the update drops the push to 0. The update also rewrites the running speed,
// so pushes don't pile up: the second step sees 4, not 9.
TEST(PlayerMovementTest, APushIsAddedInPhysicsStepsAndEndsAtOnceAgainstAWallOnItsSide) {
    const PushCase cases[] = {
        {"towards the right wall it touches: added once", false, true, 5.0f, 1.0f, {5.0f, 0.0f}, 0.0f},
        {"towards the left wall it touches: added once", true, false, -5.0f, 1.0f, {-5.0f, 0.0f}, 0.0f},
        // Each frame update fades it by 10 per second times 0.02 s: 5, 4, 3.2.
        {"away from the wall: added and faded", false, true, -5.0f, 1.0f, {-5.0f, -4.0f}, -3.2f},
        {"paused: neither added nor faded", false, false, 5.0f, 0.0f, {}, 5.0f},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        if (c.leftWall) scene.AddBlock("LeftWall", {-1.02f, 0.0f}, {1.0f, 2.0f});
        if (c.rightWall) scene.AddBlock("RightWall", {1.02f, 0.0f}, {1.0f, 2.0f});
        PlayerMovement& player = scene.AddPlayer();
        player.customHorizontalForce = c.push;
        test::VelocityProbe& probe = scene.WatchVelocity(player);
        scene.GetEngine().GetTime().SetTimeScale(c.timeScale);
        scene.RunFrames(2);
        // Must hold before the loop, which indexes both lists. For the paused case this is the
        // whole check on velocity, since the loop then has nothing to visit.
        ASSERT_EQ(probe.seen.size(), c.velocitiesSeen.size());
        for (size_t i = 0; i < probe.seen.size(); ++i) EXPECT_NEAR(probe.seen[i], c.velocitiesSeen[i], 1e-5f) << i;
        EXPECT_NEAR(player.customHorizontalForce, c.pushAfterTwoFrames, 1e-5f);
    }
}

TEST(PlayerMovementTest, RidesAMovingPlatformWhileInItsVolumeAndStandingOnIt) {
    PlayerTestScene scene;
    SceneObject& platform = scene.AddBlock("Platform", {0.0f, 0.0f}, {6.0f, 0.5f}, "MovingPlatform");
    auto& platformBody = platform.AddComponent<Rigidbody2D>();
    platformBody.bodyType = BodyType::Kinematic;
    // A second collider beside the solid one that AddBlock makes. The solid one is what the player
    // stands on, the trigger is what ties the player to this platform.
    auto& volume = platform.AddComponent<BoxCollider2D>();
    volume.isTrigger = true;
    volume.size = {6.0f, 2.0f};
    volume.offset = {0.0f, 1.0f};
    // The platform's top is at 0.25, so the feet start at 0.26, just above it and well inside the
    // volume, which reaches from y = 0 to y = 2.
    PlayerMovement& player = scene.AddPlayer(PlayerSetup().At(0.0f, 0.76f).Gravity(1.0f));
    test::VelocityProbe& probe = scene.WatchVelocity(player);
    scene.RunFrames(10);
    ASSERT_TRUE(player.IsGrounded());

    platformBody.SetVelocity({2.0f, 0.0f});
    // Drops the velocities recorded while the player was settling, so that the list holds the
    // three frames with the platform in motion and nothing else.
    probe.seen.clear();
    scene.RunFrames(3);
    // The frame update wrote 0 (no input), the physics step adds the platform's speed.
    EXPECT_THAT(probe.seen, ElementsAre(2.0f, 2.0f, 2.0f));

    volume.SetEnabled(false);  // leaving the volume lets go of the platform, though the feet are still on it
    probe.seen.clear();
    scene.RunFrames(2);
    EXPECT_THAT(probe.seen, ElementsAre(0.0f, 0.0f));
}

TEST(PlayerMovementTest, EnteringAndLeavingACameraAreaTellsTheCamera) {
    PlayerTestScene scene;
    auto& camera = scene.GetEngine().GetWorld().CreateObject("Camera").AddComponent<CameraBehaviour>();
    SceneObject& area = scene.AddBlock("Area", {0.0f, 0.0f}, {4.0f, 4.0f});
    area.AddComponent<CameraArea>();
    area.GetComponent<BoxCollider2D>()->isTrigger = true;
    // A second trigger in the same place but without a CameraArea. The player enters both, and the
    // camera must hear of one.
    scene.AddBlock("PlainVolume", {0.0f, 0.0f}, {4.0f, 4.0f}).GetComponent<BoxCollider2D>()->isTrigger = true;
    scene.AddPlayer();
    scene.RunFrames(2);
    ASSERT_EQ(camera.areas.size(), 1u);
    EXPECT_EQ(camera.areas[0].Get(), &area);
    EXPECT_EQ(camera.currentArea.Get(), &area);

    // Switching the collider off counts as leaving the area and works at once: the checks follow
    // with no frame in between.
    area.GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_TRUE(camera.areas.empty());
    EXPECT_FALSE(camera.currentArea);

    camera.GetObject().Destroy();  // without a camera the area is passed by
    area.GetComponent<BoxCollider2D>()->SetEnabled(true);
    // Nothing is compared after these frames. The test passes if they run through without an
    // error.
    scene.RunFrames(2);
}

// walking, grounded and falling are the expected animator parameters; state is the state the
// machine should have reached after three frames.
struct AnimationCase {
    const char* name;
    bool floor;
    float gravityScale;
    float startVerticalVelocity;
    float stick;
    bool allowedToMove;
    bool walking;
    bool grounded;
    bool falling;
    const char* state;
};

// Walking follows the input and not the ground, so it is true while falling with the stick held,
// and false when allowedToMove is off. The rising case has no gravity, so its upward speed of 3
// lasts: the player is neither grounded nor falling, and the machine leaves Idle.
TEST(PlayerMovementTest, KeepsTheAnimationParametersOfEveryStateMachineCurrent) {
    const AnimationCase cases[] = {
        {"standing", true, 1.0f, 0.0f, 0.0f, true, false, true, false, "Idle"},
        {"running", true, 1.0f, 0.0f, 1.0f, true, true, true, false, "Idle"},
        {"falling", false, 1.0f, 0.0f, 1.0f, true, true, false, true, "Idle"},
        {"rising", false, 0.0f, 3.0f, 0.0f, true, false, false, false, "Skin0_JumpStart"},
        {"control off while the stick is held", true, 1.0f, 0.0f, 1.0f, false, false, true, false, "Idle"},
    };
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        if (c.floor) scene.AddBlock("Ground", {0.0f, 0.0f}, {40.0f, 1.0f});
        // With a floor, whose top is at 0.5, the feet start at 0.51 and land almost at once.
        // Without one the same height is the start of a fall or a rise.
        PlayerMovement& player = scene.AddPlayer(PlayerSetup().At(0.0f, 1.01f).Gravity(c.gravityScale));
        player.allowedToMove = c.allowedToMove;
        scene.Body(player).SetVelocity({0.0f, c.startVerticalVelocity});
        World& world = scene.GetEngine().GetWorld();
        // One animator on the player and one on a child object, both added before the first frame.
        // Each must receive the same parameters.
        std::vector<Animator*> animators{
            &player.GetObject().AddComponent<Animator>(),
            &world.CreateObject("Sprite", &player.GetTransform()).AddComponent<Animator>()};
        for (Animator* animator : animators) animator->SetController("PlayerStates");
        scene.MoveStick(c.stick);
        scene.RunFrames(3);
        for (Animator* animator : animators) {
            EXPECT_EQ(animator->GetBool("Walking"), c.walking);
            EXPECT_EQ(animator->GetBool("Grounded"), c.grounded);
            EXPECT_EQ(animator->GetBool("Falling"), c.falling);
            EXPECT_FALSE(animator->GetBool("WallJump"));
            EXPECT_EQ(animator->CurrentStateName(), c.state);
        }
    }
}

// message is the part of the error text that has to appear; whatever surrounds it is left open.
struct SetupErrorCase {
    const char* name;
    std::vector<std::string> groundLayers;
    std::vector<std::string> wallLayers;
    bool withBody;
    const char* message;
};

// The scene is built without complaint in each case, and the fault comes out in the first frame,
// when the controller starts.
TEST(PlayerMovementTest, APlayerThatCannotWorkStopsTheSceneWithAMessageNamingTheFault) {
    const SetupErrorCase cases[] = {
        {"misspelt ground layer",
         {"Ground", "Grund"},
         {"Ground"},
         true,
         "object Player: field 'PlayerMovement.groundLayerMask': unknown layer \"Grund\""},
        {"misspelt wall layer",
         {"Ground"},
         {"Wall"},
         true,
         "object Player: field 'PlayerMovement.wallLayerMask': unknown layer \"Wall\""},
        {"no body", {"Ground"}, {"Ground"}, false, "object Player: PlayerMovement needs a Rigidbody2D"},
    };
    for (const SetupErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        PlayerMovement& player = scene.AddPlayer();
        // The masks are plain lists of layer names, so a wrong name can be assigned here. One bad
        // name is enough to fail, even beside a good one, as in the "Ground" and "Grund" case.
        player.groundLayerMask = c.groundLayers;
        player.wallLayerMask = c.wallLayers;
        // AddPlayer always gives the player a body, so this case has to take it away again before
        // the frame runs.
        if (!c.withBody) scene.GetEngine().GetWorld().Destroy(scene.Body(player));
        // The helper returns an empty string when the frame runs without an error, so a fault that
        // goes unreported fails here too.
        EXPECT_THAT(scene.ContentErrorOfNextFrame(), HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace leapling
