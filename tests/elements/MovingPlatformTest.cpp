#include "elements/ElementTestScene.h"
#include "elements/MovingPlatform.h"
#include "elements/ReactToPlatform.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leapling {
namespace {

using test::ElementTestScene;
using test::PlayerSetup;

// The test platform is 3 wide: it looks for walls 1.5 + 0.1 either side of its centre.
constexpr float kReach = 1.6f;

struct WallCase {
    const char* name;
    float wallFace;  // x of the left wall's right face; the platform's centre is at 0
    bool turns;
};

TEST(MovingPlatformTest, SetsOffLeftAtItsSpeedAndTurnsOnceAWallIsWithinHalfItsWidthAndATenth) {
    const WallCase cases[] = {
        {"a wall just within reach", -kReach + 0.01f, true},
        {"a wall just out of reach", -kReach - 0.03f, false},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        ElementTestScene scene;
        scene.AddBlock("Wall", {c.wallFace - 0.5f, 0.0f}, {1.0f, 3.0f});
        MovingPlatform& platform = scene.AddPlatform("Platform", {0.0f, 0.0f}, 2.0f);
        scene.RunFrames(1);
        EXPECT_EQ(platform.GetComponent<Rigidbody2D>()->Velocity().x, -2.0f);
        EXPECT_EQ(platform.goingRight, c.turns);
    }
}

TEST(MovingPlatformTest, ItsOwnCollidersAreNeverWallsButThoseOfItsChildrenAre) {
    for (const bool onChild : {false, true}) {
        SCOPED_TRACE(onChild ? "a bumper on a child" : "a bumper on the platform itself");
        ElementTestScene scene;
        MovingPlatform& platform = scene.AddPlatform("Platform", {0.0f, 0.0f}, 2.0f);
        SceneObject& holder = onChild ? scene.GetEngine().GetWorld().CreateObject("Bumper", &platform.GetTransform())
                                      : platform.GetObject();
        holder.SetLayer(platform.GetObject().Layer());
        auto& bumper = holder.AddComponent<BoxCollider2D>();
        bumper.size = {0.2f, 0.2f};
        bumper.offset = {-1.55f, 0.0f};  // past the platform's left end, within its reach
        scene.RunFrames(1);
        EXPECT_EQ(platform.goingRight, onChild);
    }
}

TEST(MovingPlatformTest, WedgedBetweenTwoWallsItReversesInEveryStep) {
    ElementTestScene scene;
    scene.AddBlock("LeftWall", {-kReach + 0.05f - 0.5f, 0.0f}, {1.0f, 3.0f});
    scene.AddBlock("RightWall", {kReach - 0.05f + 0.5f, 0.0f}, {1.0f, 3.0f});
    MovingPlatform& platform = scene.AddPlatform("Platform", {0.0f, 0.0f}, 1.0f);
    std::vector<bool> directions;
    std::vector<float> velocities;
    for (int i = 0; i < 4; ++i) {
        scene.RunFrames(1);
        directions.push_back(platform.goingRight);
        velocities.push_back(platform.GetComponent<Rigidbody2D>()->Velocity().x);
    }
    EXPECT_EQ(directions, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(velocities, (std::vector<float>{-1.0f, 1.0f, -1.0f, 1.0f}));
}

TEST(MovingPlatformTest, ThePlayerStandingOnItKeepsUpWithItAndTurnsWithIt) {
    ElementTestScene scene;
    scene.AddServices();
    scene.AddBlock("LeftWall", {-4.5f, 2.0f}, {1.0f, 6.0f});
    MovingPlatform& platform = scene.AddPlatform("Platform", {0.0f, 0.0f}, 2.0f);
    // The 1 x 1 player stands on the platform's top, at 0.25, in its volume.
    PlayerMovement& player = scene.AddPlayer(PlayerSetup().At(0.0f, 0.76f).Gravity(1.0f));
    scene.RunFrames(50);  // 1 s: 2 to the left, and the wall is 4 - 1.6 away
    const float offset = player.GetTransform().Position().x - platform.GetTransform().Position().x;
    EXPECT_NEAR(offset, 0.0f, 0.05f);
    EXPECT_NEAR(platform.GetTransform().Position().x, -2.0f, 0.05f);
    scene.RunFrames(100);  // turned at the wall after 1.2 s, then 0.8 s back to the right
    EXPECT_TRUE(platform.goingRight);
    EXPECT_NEAR(player.GetTransform().Position().x - platform.GetTransform().Position().x, offset, 0.05f);
    EXPECT_TRUE(player.IsOnTopOf("MovingPlatform"));
}

TEST(MovingPlatformTest, AReactingObjectRidesAsTheChildOfThePlatformWhoseVolumeItEnteredLast) {
    ElementTestScene scene;
    MovingPlatform& first = scene.AddPlatform("First", {0.0f, 0.0f}, 2.0f);
    // A standing platform in the same place, on a layer the first one does not turn at; kinematic bodies never
    // touch each other.
    MovingPlatform& second = scene.AddPlatform("Second", {0.0f, 0.0f}, 0.0f);
    second.GetObject().SetLayer(0);
    // In both volumes, clear of the solid tops, so only the parenting can carry it.
    SceneObject& crate = scene.AddCrate("Crate", {0.0f, 0.6f});
    crate.AddComponent<ReactToPlatform>();
    auto* secondVolume = second.GetObject().GetComponents<BoxCollider2D>().back();
    secondVolume->SetEnabled(false);
    scene.RunFrames(2);
    ASSERT_EQ(crate.GetTransform().Parent(), &first.GetTransform());

    const float start = crate.GetTransform().Position().x;
    scene.RunFrames(25);  // 0.5 s at 2 to the left
    EXPECT_NEAR(crate.GetTransform().Position().x - start, -1.0f, 0.05f) << "carried";

    secondVolume->SetEnabled(true);
    scene.RunFrames(2);
    EXPECT_EQ(crate.GetTransform().Parent(), &second.GetTransform());
    first.GetObject().GetComponents<BoxCollider2D>().back()->SetEnabled(false);
    EXPECT_EQ(crate.GetTransform().Parent(), &second.GetTransform()) << "leaving another platform changes nothing";
    secondVolume->SetEnabled(false);
    EXPECT_EQ(crate.GetTransform().Parent(), nullptr);
}

struct RiderCase {
    const char* name;
    float gravityScale;
    Vector2 velocity;
    bool riderMadeFirst;  // its body comes before the platform's in the physics' order
};

// A rider moving by itself inside the volume (sliding, falling) is carried like a floating one: its offset to the
// platform changes by its own motion only, which a twin of it far from any platform shows.
TEST(MovingPlatformTest, ARiderMovingByItselfIsCarriedAndKeepsItsOwnMotion) {
    const RiderCase cases[] = {
        {"floating", 0.0f, {0.0f, 0.0f}, false},
        {"sliding", 0.0f, {0.6f, 0.0f}, false},
        {"falling", 0.2f, {0.0f, 0.0f}, false},
        {"sliding and falling", 0.2f, {-0.4f, 0.0f}, false},
        {"sliding, made before the platform", 0.0f, {0.6f, 0.0f}, true},
    };
    for (const RiderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ElementTestScene scene;
        // Made at once, or after the platform.
        std::vector<SceneObject*> crates;
        auto addCrates = [&] {
            for (const Vector2 at : {Vector2{0.0f, 3.0f}, Vector2{40.0f, 3.0f}}) {
                SceneObject& crate = scene.AddCrate(at.x == 0.0f ? "Rider" : "Twin", at);
                crate.GetComponent<Rigidbody2D>()->gravityScale = c.gravityScale;
                crate.GetComponent<Rigidbody2D>()->SetVelocity(c.velocity);
                crates.push_back(&crate);
            }
        };
        if (c.riderMadeFirst) addCrates();
        MovingPlatform& platform = scene.AddPlatform("Platform", {0.0f, 0.0f}, 2.0f);
        if (!c.riderMadeFirst) addCrates();
        SceneObject& rider = *crates[0];
        SceneObject& twin = *crates[1];
        rider.AddComponent<ReactToPlatform>();
        // A tall volume: the rider stays inside it, clear of the platform's solid top, for the whole run.
        auto* volume = platform.GetObject().GetComponents<BoxCollider2D>().back();
        volume->size = {2.9f, 6.0f};
        volume->offset = {0.0f, 3.25f};
        scene.RunFrames(2);
        ASSERT_EQ(rider.GetTransform().Parent(), &platform.GetTransform());

        const auto offset = [&] { return rider.GetTransform().Position() - platform.GetTransform().Position(); };
        const Vector3 offsetBefore = offset();
        const Vector3 twinBefore = twin.GetTransform().Position();
        const Vector3 platformBefore = platform.GetTransform().Position();
        scene.RunFrames(30);  // 0.6 s at 2 to the left
        const Vector3 ownMotion = twin.GetTransform().Position() - twinBefore;
        const Vector3 offsetChange = offset() - offsetBefore;
        EXPECT_NEAR(platform.GetTransform().Position().x - platformBefore.x, -1.2f, 0.05f);
        EXPECT_NEAR(offsetChange.x, ownMotion.x, 1e-3f);
        EXPECT_NEAR(offsetChange.y, ownMotion.y, 1e-3f);
        EXPECT_EQ(rider.GetTransform().Parent(), &platform.GetTransform());
    }
}

TEST(MovingPlatformTest, AnUnknownWallLayerStopsTheSceneNamingThePlatformAndTheField) {
    ElementTestScene scene;
    scene.AddPlatform("Platform", {0.0f, 0.0f}, 2.0f).wallLayerMask = {"Grund"};
    const std::string error = scene.ContentErrorOfNextFrame();
    EXPECT_NE(error.find("Platform"), std::string::npos) << error;
    EXPECT_NE(error.find("MovingPlatform.wallLayerMask"), std::string::npos) << error;
    EXPECT_NE(error.find("Grund"), std::string::npos) << error;
}

}  // namespace
}  // namespace leapling
