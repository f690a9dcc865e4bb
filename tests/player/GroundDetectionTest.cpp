#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerMovement.h"
#include "player/PlayerTestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leapling {
namespace {

using test::PlayerSetup;
using test::PlayerTestScene;
using ::testing::ElementsAreArray;

// Turns the list into names that can be compared in order. A reference whose object no longer
// exists becomes "(gone)" instead of being followed, so a stale entry shows up as a mismatch.
std::vector<std::string> Names(const std::vector<Ref<SceneObject>>& objects) {
    std::vector<std::string> names;
    for (const Ref<SceneObject>& object : objects) names.push_back(object ? object->Name() : "(gone)");
    return names;
}

// The player of these tests: a 1 x 1 collider centred on its pivot at the origin. Its ground rays start at
// y = -0.3 and, 0.5 long, reach y = -0.8; spread over 95 % of the width, four rays sit at x = -0.475,
// -0.475 + 0.95 / 3, 0.475 - 0.95 / 3 and 0.475, three at -0.475, 0 and 0.475.
constexpr float kThird = 0.95f / 3.0f;

struct PostCase {
    const char* name;
    float x;
    float top;
    bool seen;
};

// With four rays no ray runs down the middle: the inner two sit about 0.158 to either side of x =
// 0, which is why a thin post there goes unseen.
TEST(GroundDetectionTest, RaysSpreadOverTheMiddleOfTheWidthAndReachTheirLengthFromInsideTheCollider) {
    const PostCase cases[] = {
        {"under the leftmost ray", -0.475f, -0.6f, true},
        {"under the second ray", -0.475f + kThird, -0.6f, true},
        {"under the rightmost ray", 0.475f, -0.6f, true},
        {"under the collider's left edge, outside the spread", -0.5f, -0.6f, false},
        {"between two rays", 0.0f, -0.6f, false},
        {"just within the rays' reach", 0.475f, -0.79f, true},
        {"just past the rays' reach", 0.475f, -0.81f, false},
        {"reaching up past the rays' start", 0.475f, -0.2f, true},
    };
    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        // The centre lies half a height below the wanted top: a top of -0.6 gives a centre of
        // -0.85. The post reaches 0.02 to each side, so the one at x = -0.5 ends at -0.48 and
        // misses the ray at -0.475 by 0.005.
        scene.AddBlock("Post", {c.x, c.top - 0.25f}, {0.04f, 0.5f});  // about as thin as a box can be
        PlayerMovement& player = scene.AddPlayer(PlayerSetup().Rays(4));
        scene.GetEngine().GetTime().SetTimeScale(0.0f);  // no physics step pushes the player off a post inside it
        scene.RunFrames(1);
        EXPECT_EQ(player.GetGroundObjects().size(), c.seen ? 1u : 0u);
    }
}

// The leftmost ray meets Twin, the middle one Middle and the rightmost Twin again, which adds no
// second entry. Middle is created first, so the expected order cannot come from the order of
// creation.
TEST(GroundDetectionTest, GroundObjectsAreListedOnceInTheOrderOfTheirFirstRay) {
    PlayerTestScene scene;
    SceneObject& middle = scene.AddBlock("Middle", {0.0f, -0.7f}, {0.1f, 0.2f});
    // Two colliders of one object, under the leftmost and the rightmost ray.
    SceneObject& twin = scene.AddBlock("Twin", {-0.475f, -0.7f}, {0.1f, 0.2f});
    auto& right = twin.AddComponent<BoxCollider2D>();
    right.size = {0.1f, 0.2f};
    // Moves the second collider from the object's x of -0.475 to 0.475, exactly under the
    // rightmost ray.
    right.offset = {0.95f, 0.0f};
    PlayerMovement& player = scene.AddPlayer();
    scene.RunFrames(1);
    EXPECT_THAT(Names(player.GetGroundObjects()), ElementsAreArray({"Twin", "Middle"}));
    // No frame runs between this and the next check: a destroyed object has to drop out of the
    // list at once, not at the next detection.
    middle.Destroy();
    EXPECT_THAT(Names(player.GetGroundObjects()), ElementsAreArray({"Twin"}));
}

// One block below the player, given by the x of its left and right edges; the tag decides whether
// it counts as plain ground.
struct Underfoot {
    const char* name;
    const char* tag;
    float left;
    float right;
};

struct GroundedCase {
    const char* name;
    std::vector<Underfoot> blocks;
    std::vector<std::string> groundObjects;
    bool grounded;
};

// A single pad, enemy, boss or spike under one ray takes the grounded flag away even with a floor
// under the others, yet both objects stay in the list. The gaps between blocks fall between rays:
// a floor ending at -0.2 holds the ray at -0.475, and a pad from -0.1 holds those at 0 and 0.475.
TEST(GroundDetectionTest, GroundedOnlyOnPlainGround) {
    const GroundedCase cases[] = {
        {"a floor under every ray", {{"Floor", "Untagged", -2, 2}}, {"Floor"}, true},
        {"nothing underfoot", {}, {}, false},
        {"a ledge under the rightmost ray only", {{"Ledge", "Untagged", 0.3f, 3}}, {"Ledge"}, true},
        {"a moving platform", {{"Platform", "MovingPlatform", -2, 2}}, {"Platform"}, true},
        {"a jumper pad", {{"Pad", "Jumper", -2, 2}}, {"Pad"}, false},
        {"one foot on a jumper pad",
         {{"Floor", "Untagged", -2, -0.2f}, {"Pad", "Jumper", -0.1f, 2}},
         {"Floor", "Pad"},
         false},
        {"one foot on an enemy",
         {{"Enemy", "Enemy", -2, -0.2f}, {"Floor", "Untagged", -0.1f, 2}},
         {"Enemy", "Floor"},
         false},
        {"one foot on the boss",
         {{"Floor", "Untagged", -2, 0.2f}, {"Boss", "Boss", 0.3f, 2}},
         {"Floor", "Boss"},
         false},
        {"one foot on spikes",
         {{"Floor", "Untagged", -2, 0.2f}, {"Spikes", "Death", 0.3f, 2}},
         {"Floor", "Spikes"},
         false},
    };
    for (const GroundedCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        for (const Underfoot& block : c.blocks) {
            // Puts the top at -0.6: 0.1 below the feet, so nothing touches the player, and 0.2
            // above the rays' end at -0.8.
            scene.AddBlock(block.name, {(block.left + block.right) * 0.5f, -0.7f}, {block.right - block.left, 0.2f},
                           block.tag);
        }
        PlayerMovement& player = scene.AddPlayer();
        scene.RunFrames(1);
        player.UpdateCollisionDetection();
        EXPECT_THAT(Names(player.GetGroundObjects()), ElementsAreArray(c.groundObjects));
        EXPECT_EQ(player.IsGrounded(), c.grounded);
    }
}

struct StompableCase {
    const char* name;
    const char* tag;
    float top;            // of a wide block under every ray; the player's feet are at y = -0.5
    float verticalSpeed;  // of the player
    bool underfoot;
};

// An enemy or the boss counts as underfoot only when it really is under the player: not on the way up, and with
// the feet no lower than its top give or take a tenth of a unit. Pressed against one side-on, the outer rays start
// inside it, and that is no stomp. Plain ground is seen whatever the player does.
TEST(GroundDetectionTest, AnEnemyOrTheBossIsUnderfootOnlyUnderTheFeetOfAPlayerThatIsNotRising) {
    const StompableCase cases[] = {
        {"an enemy just under the feet", "Enemy", -0.55f, 0.0f, true},
        {"an enemy landed on, falling", "Enemy", -0.55f, -6.0f, true},
        {"an enemy the feet have sunk into a little", "Enemy", -0.45f, 0.0f, true},
        {"an enemy reaching up past the rays' start, beside the feet", "Enemy", -0.2f, 0.0f, false},
        {"an enemy passed on the way up", "Enemy", -0.55f, 6.0f, false},
        {"the boss just under the feet", "Boss", -0.55f, 0.0f, true},
        {"the boss reaching up past the rays' start", "Boss", -0.2f, 0.0f, false},
        {"the boss passed on the way up", "Boss", -0.55f, 6.0f, false},
        {"plain ground reaching up past the rays' start", "Untagged", -0.2f, 0.0f, true},
        {"plain ground on the way up", "Untagged", -0.55f, 6.0f, true},
    };
    for (const StompableCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        scene.AddBlock("Below", {0.0f, c.top - 0.25f}, {2.0f, 0.5f}, c.tag);
        PlayerMovement& player = scene.AddPlayer();
        scene.GetEngine().GetTime().SetTimeScale(0.0f);  // no physics step moves the player off its place
        scene.RunFrames(1);
        scene.Body(player).SetVelocity({0.0f, c.verticalSpeed});
        player.UpdateCollisionDetection();
        EXPECT_EQ(player.GetGroundObjects().size(), c.underfoot ? 1u : 0u);
        EXPECT_EQ(player.IsOnTopOf(c.tag), c.underfoot) << "the refreshed list says the same";
    }
}

// The floor spans the whole width of the player, so the ray count alone explains the empty list.
// Zero and negative counts must give the same quiet result as one.
TEST(GroundDetectionTest, WithFewerThanTwoRaysThePlayerIsNeverGrounded) {
    for (const int rays : {1, 0, -1}) {
        SCOPED_TRACE(rays);
        PlayerTestScene scene;
        scene.AddBlock("Floor", {0.0f, -0.7f}, {4.0f, 0.2f});
        PlayerMovement& player = scene.AddPlayer(PlayerSetup().Rays(rays));
        scene.RunFrames(1);
        player.UpdateCollisionDetection();
        EXPECT_TRUE(player.GetGroundObjects().empty());
        EXPECT_FALSE(player.IsGrounded());
    }
}

struct WallCase {
    const char* name;
    Vector2 colliderOffset;
    float face;  // the x of the wall's side towards the player; negative for a wall on the left
    float bottom;
    float top;
    bool touched;
};

TEST(GroundDetectionTest, WallRaysLeaveThePivotSidewaysAndReachJustPastTheCollider) {
    const WallCase cases[] = {
        {"a right wall 0.04 beyond the side", {0, 0}, 0.54f, -1, 1, true},
        {"a right wall 0.06 beyond the side", {0, 0}, 0.56f, -1, 1, false},
        {"a left wall 0.04 beyond the side", {0, 0}, -0.54f, -1, 1, true},
        {"a left wall 0.06 beyond the side", {0, 0}, -0.56f, -1, 1, false},
        {"a wall beside the collider only above the pivot", {0, 0}, 0.52f, 0.1f, 1, false},
        {"a wall beside the collider only below the pivot", {0, 0}, -0.52f, -1, -0.1f, false},
        // A collider standing on its pivot: the rays start at its bottom, not its centre.
        {"feet pivot, a wall beside the collider's middle", {0, 0.5f}, 0.52f, 0.2f, 1, false},
        {"feet pivot, a wall at the pivot's height", {0, 0.5f}, -0.52f, -0.2f, 0.1f, true},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        const float depth = 1.0f;
        // Steps half the depth away from the player, so the near side lands on the face: 0.54
        // gives a centre of 1.04, and -0.54 gives -1.04.
        const float centreX = c.face > 0 ? c.face + depth * 0.5f : c.face - depth * 0.5f;
        scene.AddBlock("Wall", {centreX, (c.bottom + c.top) * 0.5f}, {depth, c.top - c.bottom});
        PlayerMovement& player = scene.AddPlayer(PlayerSetup().ColliderOffset(c.colliderOffset));
        scene.RunFrames(1);
        // Both flags are checked in each case, so a wall on one side must also leave the other
        // side's flag off.
        EXPECT_EQ(player.HitRightWall(), c.face > 0 && c.touched);
        EXPECT_EQ(player.HitLeftWall(), c.face < 0 && c.touched);
    }
}

}  // namespace
}  // namespace leapling
