/*
 * Builds small scenes in a physics engine and checks where colliders end up, which body they
 * belong to and what they block. Results are read through Bounds, Raycast, object positions and
 * the log. Creating a collider or switching it off shows at once, while later edits to its values
 * or its object's transform are checked after a StepPhysics call. Each scene gets a fresh engine,
 * so bodies and logs do not carry over.
 */
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsProbe.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

using test::AddBox;
using test::StepPhysics;

void ExpectBounds(const Bounds2D& bounds, Vector2 centre, Vector2 size) {
    EXPECT_NEAR(bounds.centre.x, centre.x, 1e-4f);
    EXPECT_NEAR(bounds.centre.y, centre.y, 1e-4f);
    EXPECT_NEAR(bounds.size.x, size.x, 1e-4f);
    EXPECT_NEAR(bounds.size.y, size.y, 1e-4f);
}

// Position, euler and scale place the object; centre and size are the world bounds expected for
// its box. withBody tells whether the object also gets a Rigidbody2D, as placement must come out
// right with and without one.
struct PlacementCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
    bool withBody;
    Vector2 centre;
    Vector2 size;
};

// The offset goes through the same transform as the box. Turned a quarter, (1, 0) becomes (0, 1),
// so the centre is (10, 6) and the sides swap to 1 x 2. Scaled by (2, 3), the offset becomes (2,
// 0) and the size 4 x 3. Half a turn about y sends x to -x, putting the centre at (-1, 0). With
// both turns, the offset first becomes (0, 1), which the turn about y leaves alone.
TEST(Collider2DTest, BoundsFollowTheObjectsWorldPositionRotationScaleAndMirroring) {
    // A 2 x 1 box, offset by (1, 0) in its object's space.
    const PlacementCase cases[] = {
        {"plain", {10, 5, 0}, {0, 0, 0}, {1, 1, 1}, false, {11, 5}, {2, 1}},
        {"turned a quarter", {10, 5, 0}, {0, 0, 90}, {1, 1, 1}, true, {10, 6}, {1, 2}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 1}, true, {2, 0}, {4, 3}},
        {"mirrored about y", {0, 0, 0}, {0, 180, 0}, {1, 1, 1}, true, {-1, 0}, {2, 1}},
        {"mirrored and turned", {0, 0, 0}, {0, 180, 90}, {1, 1, 1}, false, {0, 1}, {1, 2}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = test::MakePhysicsEngine();
        SceneObject& object = engine->GetWorld().CreateObject("Thing");
        object.GetTransform().SetPosition(c.position);
        object.GetTransform().SetEulerAngles(c.euler);
        object.GetTransform().SetLocalScale(c.scale);
        auto& box = object.AddComponent<BoxCollider2D>();
        box.size = {2, 1};
        box.offset = {1, 0};
        if (c.withBody) object.AddComponent<Rigidbody2D>().gravityScale = 0.0f;
        // Read before any step: the bounds must already reflect the size, offset and body set
        // after the collider was added.
        ExpectBounds(box.Bounds(), c.centre, c.size);
        StepPhysics(*engine);  // the step's checks see no change and leave the shape alone
        ExpectBounds(box.Bounds(), c.centre, c.size);
    }
}

TEST(Collider2DTest, ColliderOnAChildRidesOnTheParentsBodyAndFollowsChanges) {
    auto engine = test::MakePhysicsEngine();
    SceneObject& player = engine->GetWorld().CreateObject("Player");
    auto& body = player.AddComponent<Rigidbody2D>();
    body.gravityScale = 0.0f;
    SceneObject& feet = engine->GetWorld().CreateObject("Feet", &player.GetTransform());
    feet.GetTransform().SetLocalPosition({0, -1, 0});
    auto& circle = feet.AddComponent<CircleCollider2D>();
    circle.radius = 0.25f;
    body.SetVelocity({1, 0});
    // Five steps at 1 unit/s move the body 0.1 units, so a step lasts 0.02 s. The sixth step below
    // brings it to 0.12, where it stays once the body is disabled.
    StepPhysics(*engine, 5);
    EXPECT_EQ(circle.AttachedRigidbody(), &body);
    ExpectBounds(circle.Bounds(), {0.1f, -1.0f}, {0.5f, 0.5f});

    circle.radius = 0.5f;  // designer values changed by code take effect at the next step
    feet.GetTransform().SetLocalPosition({0, -2, 0});
    StepPhysics(*engine);
    ExpectBounds(circle.Bounds(), {0.12f, -2.0f}, {1.0f, 1.0f});

    body.SetEnabled(false);  // without its body the collider stays where it is, static
    StepPhysics(*engine);
    EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(circle.IsInWorld());
    ExpectBounds(circle.Bounds(), {0.12f, -2.0f}, {1.0f, 1.0f});
}

TEST(Collider2DTest, StaticScenerySupportsBodiesUntilItIsSwitchedOff) {
    auto engine = test::MakePhysicsEngine();
    SceneObject& floor = AddBox(*engine, "Floor", test::Box().Size(10, 1).Static());
    SceneObject& crate = AddBox(*engine, "Crate", test::Box().At(0, 3).Gravity(1.0f));
    StepPhysics(*engine, 100);
    // The floor's top is at 0.5 and the crate is 1 unit high, so its centre comes to rest at 1.0.
    EXPECT_NEAR(crate.GetTransform().Position().y, 1.0f, 0.02f);
    EXPECT_TRUE(crate.GetComponent<Rigidbody2D>()->IsSleeping());

    floor.GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_FALSE(floor.GetComponent<BoxCollider2D>()->IsInWorld());
    // The ray runs from y = -5 up to -0.2. It would hit the floor's underside at -0.5 but ends
    // short of the crate, so a miss shows that the floor left the world at once, without a step.
    EXPECT_FALSE(engine->GetPhysics().Raycast({0, -5}, {0, 1}, 4.8f));
    StepPhysics(*engine, 30);
    EXPECT_LT(crate.GetTransform().Position().y, -0.5f);  // the sleeping crate woke and fell
}

TEST(Collider2DTest, ConcavePolygonsKeepTheirNotch) {
    auto engine = test::MakePhysicsEngine();
    SceneObject& ledge = engine->GetWorld().CreateObject("Ledge");
    // An L: a notch at the top right.
    ledge.AddComponent<PolygonCollider2D>().points = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
    PhysicsWorld& physics = engine->GetPhysics();
    // The ray ends at y = 2.5, above the notch's floor at 2. If the outline were filled out to its
    // convex hull, the slope from (4, 2) to (2, 4) would stop the ray at y = 3.
    EXPECT_FALSE(physics.Raycast({3, 10}, {0, -1}, 7.5f));  // down through the notch, short of its floor
    auto floorOfNotch = physics.Raycast({3, 10}, {0, -1}, 20.0f);
    ASSERT_TRUE(floorOfNotch);
    EXPECT_NEAR(floorOfNotch->point.y, 2.0f, 1e-4f);
    auto top = physics.Raycast({1, 10}, {0, -1}, 20.0f);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 4.0f, 1e-4f);
}

TEST(Collider2DTest, ShapesBox2DCannotTakeAreReportedAndLeftOut) {
    auto engine = test::MakePhysicsEngine();
    AddBox(*engine, "Flat", test::Box().Size(0, 1).Static());
    engine->GetWorld().CreateObject("Bow").AddComponent<PolygonCollider2D>().points = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    // The middle point lies on the line between the other two, so the three enclose no area and
    // are reported as too few.
    engine->GetWorld().CreateObject("Line").AddComponent<PolygonCollider2D>().points = {{0, 0}, {1, 1}, {2, 2}};
    engine->GetWorld().CreateObject("Dot").AddComponent<CircleCollider2D>().radius = -1.0f;
    StepPhysics(*engine, 3);
    const std::vector<std::string> logs = test::PhysicsLogs(*engine);
    // The indices below rely on the problems being logged in the order the objects were created.
    ASSERT_EQ(logs.size(), 4u) << ::testing::PrintToString(logs);  // once each, not once per step
    EXPECT_NE(logs[0].find("BoxCollider2D on 'Flat': size must be greater than 0"), std::string::npos) << logs[0];
    EXPECT_NE(logs[1].find("PolygonCollider2D on 'Bow': its edges cross each other"), std::string::npos) << logs[1];
    EXPECT_NE(logs[2].find("PolygonCollider2D on 'Line': needs at least 3 points"), std::string::npos) << logs[2];
    EXPECT_NE(logs[3].find("CircleCollider2D on 'Dot': radius must be greater than 0"), std::string::npos) << logs[3];
    // Runs along y = 0.5 from x = -5 to 15, across the places where the bow and the line would be,
    // so a hit would mean that a rejected shape had still entered the world.
    EXPECT_FALSE(engine->GetPhysics().Raycast({-5, 0.5f}, {1, 0}, 20.0f));
}

}  // namespace
}  // namespace leapling
