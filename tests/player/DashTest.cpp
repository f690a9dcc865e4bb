/*
 * Runs the dash on a floating player, frame by frame with steps of 0.02 s, and checks when it
 * ends, when the player's controller comes back and which after-images it leaves. AddDashingPlayer
 * sets up the player, and a dash then starts either through the key, which uses up one frame, or
 * through UseDash, which uses none. The checks count single frames, so the way a dash is started
 * decides the numbers in each test.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Dash.h"
#include "player/PlayerTestScene.h"
#include "support/Reported.h"

#include <gtest/gtest.h>

#include <vector>

namespace leapling {
namespace {

using test::PlayerSetup;
using test::PlayerTestScene;

// Frames of one 0.02 s physics step each.
constexpr int FramesFor(float seconds) { return static_cast<int>(seconds / 0.02f + 0.5f); }

// References into the scene's objects, so it must not outlive the PlayerTestScene it was made
// from.
struct DashingPlayer {
    PlayerMovement& controller;
    Dash& dash;
    Rigidbody2D& body;
    SpriteRenderer& sprite;
};

// A floating player with its picture on a child, dashing at 10 units per second for 1 s on "Dash", an
// after-image every 0.1 s.
DashingPlayer AddDashingPlayer(PlayerTestScene& scene, Vector2 position) {
    PlayerMovement& player = scene.AddPlayer(PlayerSetup().At(position.x, position.y));
    SceneObject& picture = scene.GetEngine().GetWorld().CreateObject("Sprite", &player.GetTransform());
    auto& sprite = picture.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite("player/skin0#Idle0");
    sprite.sortingOrder = 3;
    auto& dash = player.GetObject().AddComponent<Dash>();
    dash.dashTime = 1.0f;
    dash.dashSpeed = 10.0f;
    dash.inputName = "Dash";
    dash.trailInterval = 0.1f;
    dash.trailAnimatorController = "effects/AfterImage";
    return {player, dash, scene.Body(player), sprite};
}

// Searches the root objects alone: an after-image is no child of the player, so it stays where it
// was left while the player moves on.
std::vector<SceneObject*> AfterImages(PlayerTestScene& scene) {
    std::vector<SceneObject*> images;
    for (SceneObject* object : scene.GetEngine().GetWorld().RootObjects()) {
        if (object->Name() == "AfterImage") images.push_back(object);
    }
    return images;
}

// The frame run here is the one in which the dash begins; the tests measure the dash's times from
// the end of it.
void PressDash(PlayerTestScene& scene) {
    scene.HoldKey("Left Shift", true);
    scene.RunFrames(1);
    scene.HoldKey("Left Shift", false);
}

TEST(DashTest, ADashIntoAWallPushesUntilItsMinimumTimeThenStopsAndGivesControlBack) {
    PlayerTestScene scene;
    DashingPlayer player = AddDashingPlayer(scene, {0.0f, 0.0f});
    scene.AddBlock("Wall", {1.5f, 0.0f}, {1.0f, 4.0f});  // its face 0.5 right of the player's side
    scene.RunFrames(1);

    PressDash(scene);
    EXPECT_TRUE(player.dash.dashing);
    EXPECT_FALSE(player.controller.IsEnabled()) << "the controller is off for the dash";
    // Against the wall well before 0.2 s, but pushing on until then.
    scene.RunFrames(FramesFor(0.2f) - 1);
    EXPECT_TRUE(player.dash.dashing);
    // The body still carries its full dash speed although the wall holds it in place, so position
    // alone does not end the dash.
    EXPECT_EQ(player.body.Velocity().x, 10.0f);
    EXPECT_NEAR(player.body.Position().x, 0.5f, 0.05f) << "at the wall";
    // The minimum time ends after this frame's updates; the next frame update sees the blocked body.
    scene.RunFrames(1);
    EXPECT_TRUE(test::Reported(player.dash, "canStopTrails").get<bool>());
    scene.RunFrames(1);
    EXPECT_FALSE(player.dash.dashing);
    EXPECT_TRUE(player.controller.IsEnabled());
    EXPECT_EQ(player.body.Velocity().x, 0.0f);
}

TEST(DashTest, AnOpenDashRunsItsFullTimeFacingLeftWhenMirroredAndADoublePressDoesNotExtendIt) {
    // The key press comes first, then 25 frames, the second press with 1 frame, and 23 more: 49
    // frames after the first press the dash still runs, and the 50th ends it. If the second press
    // restarted the time, the dash would go on for another half second.
    PlayerTestScene scene;
    DashingPlayer player = AddDashingPlayer(scene, {0.0f, 0.0f});
    player.sprite.flipX = true;
    scene.RunFrames(1);

    PressDash(scene);
    scene.RunFrames(FramesFor(0.5f));
    PressDash(scene);  // a second press half way through
    EXPECT_LT(player.body.Velocity().x, 0.0f);
    scene.RunFrames(FramesFor(0.5f) - 2);
    EXPECT_TRUE(player.dash.dashing);
    EXPECT_FALSE(player.controller.IsEnabled());
    scene.RunFrames(1);
    EXPECT_FALSE(player.dash.dashing) << "ends 1 s after the first press";
    EXPECT_TRUE(player.controller.IsEnabled());
    // 10 units per second for 1 s, to the left because the picture is flipped.
    EXPECT_NEAR(player.body.Position().x, -10.0f, 0.25f);
}

TEST(DashTest, AfterImagesCopyThePictureAndVanishOneAndAHalfSecondsAfterTheyAppear) {
    PlayerTestScene scene;
    DashingPlayer player = AddDashingPlayer(scene, {0.0f, 2.0f});
    player.sprite.flipX = true;
    player.controller.GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
    scene.RunFrames(1);

    player.dash.UseDash();
    std::vector<SceneObject*> images = AfterImages(scene);
    ASSERT_EQ(images.size(), 1u) << "the first one at once";
    // A Ref turns false when the image is destroyed, which is how its end is noticed below.
    const Ref<SceneObject> first = images[0];
    const auto& picture = *first->GetComponent<SpriteRenderer>();
    EXPECT_EQ(picture.sprite.Text(), "player/skin0#Idle0");
    EXPECT_TRUE(picture.flipX);
    EXPECT_EQ(first->GetTransform().Position(), player.controller.GetTransform().Position());
    EXPECT_EQ(first->GetTransform().LocalScale().x, 1.5f);
    EXPECT_NE(first->GetComponent<Animator>()->Controller(), nullptr) << "playing its fade";

    // 1.5 s are 75 frames, so this stops one frame before the first image is due to vanish. The
    // images appear at 0, 0.1 and so on up to 0.9 s, which makes 10, and none comes at 1.0 s, when
    // the dash ends.
    scene.RunFrames(FramesFor(1.5f) - 1);
    EXPECT_TRUE(first) << "still there just before 1.5 s";
    EXPECT_EQ(AfterImages(scene).size(), 10u) << "one every 0.1 s for the dash's 1 s";
    scene.RunFrames(1);
    EXPECT_FALSE(first);
    // The last image, from 0.9 s, is due to vanish at 2.4 s; with this the test has run 2.5 s.
    scene.RunFrames(FramesFor(1.0f));
    EXPECT_TRUE(AfterImages(scene).empty());
}

// UseDash leaves one image at once and each later frame adds one, so there are frame + 1 of them.
// The 10th frame ends the dash without adding another, and the count stays at 10. The images live
// long enough that none vanishes during the test.
TEST(DashTest, ATrailIntervalOfNoneLeavesOneAfterImagePerFrame) {
    PlayerTestScene scene;
    DashingPlayer player = AddDashingPlayer(scene, {0.0f, 0.0f});
    player.dash.trailInterval = 0.0f;
    player.dash.dashTime = 0.2f;
    scene.RunFrames(1);

    player.dash.UseDash();
    const int frames = FramesFor(0.2f);
    for (int frame = 1; frame < frames; ++frame) {
        scene.RunFrames(1);
        EXPECT_EQ(AfterImages(scene).size(), static_cast<size_t>(frame + 1)) << "frame " << frame;
    }
    // The dash's end comes before the trail's next image in the frame its time runs out.
    scene.RunFrames(1);
    EXPECT_FALSE(player.dash.dashing);
    scene.RunFrames(5);
    EXPECT_EQ(AfterImages(scene).size(), static_cast<size_t>(frames));
}

TEST(DashTest, AFallingBodyAgainstAWallIsNotBlockedAndAHazardStillKillsDuringADash) {
    {
        SCOPED_TRACE("falling along a wall");
        PlayerTestScene scene;
        DashingPlayer player = AddDashingPlayer(scene, {0.0f, 20.0f});
        player.body.gravityScale = 3.0f;
        scene.AddBlock("Wall", {0.8f, 10.0f}, {0.2f, 40.0f});  // touching the player's right side
        scene.RunFrames(1);
        PressDash(scene);
        // This goes far beyond the minimum time of 0.2 s, after which a blocked dash would stop.
        // The body falls while the wall holds it sideways, so it keeps moving and the dash runs
        // its full second.
        scene.RunFrames(FramesFor(1.0f) - 1);
        EXPECT_TRUE(player.dash.dashing) << "its speed counts the fall";
        scene.RunFrames(1);
        EXPECT_FALSE(player.dash.dashing);
    }
    {
        SCOPED_TRACE("into spikes");
        PlayerTestScene scene;
        DashingPlayer player = AddDashingPlayer(scene, {0.0f, 0.0f});
        // Long enough that the respawn is still under way when it is checked.
        player.controller.respawnTime = 5.0f;
        scene.AddBlock("Spikes", {1.5f, 0.0f}, {1.0f, 1.0f}, "Death");
        scene.RunFrames(1);
        PressDash(scene);
        // The gap to the spikes is 0.5, which takes 0.05 s at 10 units per second, so 0.1 s is
        // enough to touch them.
        scene.RunFrames(FramesFor(0.1f));
        EXPECT_FALSE(player.controller.allowedToMove) << "the contact handlers run with the controller off";
        EXPECT_TRUE(test::Reported(player.controller, "respawning").get<bool>());
    }
}

}  // namespace
}  // namespace leapling
