/*
 * Checks what rays report: the order of hits, their distance, point and normal, and which
 * colliders a ray may see. Each test builds a small scene in a fresh engine and casts into it
 * without stepping the physics first, so newly added colliders must be visible to rays at once.
 * Expected distances follow from the boxes' centres and half sizes.
 */
#include "engine/content/TileLayer.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsProbe.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TilemapCollider2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace leapling {
namespace {

using test::AddBox;

// A box of size 1 centred at x = 3 has its near face at 2.5, which gives that distance; the boxes
// at 6 and 9 give 5.5 and 8.5 in the same way.
TEST(RaycastTest, FirstHitIsTheNearestAndAllHitsComeNearestFirstEachOnce) {
    auto engine = test::MakePhysicsEngine();
    // Made out of order, and one with two shapes that the ray crosses both of.
    AddBox(*engine, "Far", test::Box().At(9, 0).Static());
    AddBox(*engine, "Near", test::Box().At(3, 0).Static());
    SceneObject& middle = AddBox(*engine, "Middle", test::Box().At(6, 0));
    middle.AddComponent<CircleCollider2D>().offset = {1, 0};
    PhysicsWorld& physics = engine->GetPhysics();

    auto first = physics.Raycast({0, 0}, {2, 0}, 20.0f);  // the direction need not be unit length
    ASSERT_TRUE(first);
    // The direction has length 2, yet the distance is in world units: 2.5, not 1.25.
    EXPECT_EQ(first->object->Name(), "Near");
    EXPECT_NEAR(first->distance, 2.5f, 1e-5f);
    EXPECT_NEAR(first->point.x, 2.5f, 1e-5f);
    EXPECT_NEAR(first->normal.x, -1.0f, 1e-5f);

    const std::vector<RaycastHit> all = physics.RaycastAll({0, 0}, {1, 0}, 20.0f);
    std::vector<std::string> names;
    for (const RaycastHit& hit : all) {
        // Rounding to whole tenths lets names, distances and order be compared in one exact check.
        names.push_back(hit.object->Name() + "@" + std::to_string(std::lround(hit.distance * 10)));  // tenths
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Near@25", "Middle@55", "Middle@65", "Far@85"}));
    // Both hits are on the same object, so only the collider pointer tells which of its shapes was
    // met.
    EXPECT_EQ(all[1].collider, middle.GetComponent<BoxCollider2D>());
    EXPECT_EQ(all[2].collider, middle.GetComponent<CircleCollider2D>());

    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 2.4f));  // stops short
    EXPECT_FALSE(physics.Raycast({0, 0}, {-1, 0}, 20.0f));
}

TEST(RaycastTest, ARayStartingInsideAColliderHitsItAtDistanceZero) {
    auto engine = test::MakePhysicsEngine();
    AddBox(*engine, "Box", test::Box().At(0, 0).Size(2, 2).Static());
    engine->GetWorld().CreateObject("Ball").AddComponent<CircleCollider2D>().radius = 1.0f;
    engine->GetWorld().FindObject("Ball")->GetTransform().SetPosition({10, 0, 0});
    // A 3 x 3 block of ground tiles with its bottom-left corner at (20, -1): deep inside it no chain edge is near.
    SceneObject& ground = engine->GetWorld().CreateObject("Ground");
    ground.GetTransform().SetPosition({20, -1, 0});
    auto& layer = ground.AddComponent<TileLayer>();
    layer.collides = true;
    // Nine cells of tile 1, set before the collider is added. No tileset is passed, so the layer's
    // own collides flag is what makes them solid.
    layer.SetTiles(3, 3, {1, 1}, std::vector<uint32_t>(9, 1), {});
    ground.AddComponent<TilemapCollider2D>();

    struct Case {
        Vector2 origin;
        const char* expected;
    };
    // The last origin is the centre of the tile block, 1.5 units from each side. A ray of 0.1
    // cannot reach the outline, so the hit has to come from knowing that the cell is solid.
    for (const Case& c : {Case{{0.3f, 0.2f}, "Box"}, Case{{10.5f, 0.0f}, "Ball"}, Case{{21.5f, 0.5f}, "Ground"}}) {
        SCOPED_TRACE(c.expected);
        for (const Vector2 direction : {Vector2{1, 0}, Vector2{0, -1}}) {
            auto hit = engine->GetPhysics().Raycast(c.origin, direction, 0.1f);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->object->Name(), c.expected);
            EXPECT_EQ(hit->distance, 0.0f);
            EXPECT_EQ(hit->point, c.origin);
            // There is no surface to take a normal from at the start point, so the normal is the
            // reversed direction.
            EXPECT_EQ(hit->normal, -direction);
        }
        const std::vector<RaycastHit> all = engine->GetPhysics().RaycastAll(c.origin, {0, 1}, 0.1f);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].distance, 0.0f);
    }
    // From outside, the tile outline is hit on its surface, facing the ray.
    auto top = engine->GetPhysics().Raycast({21.5f, 10}, {0, -1}, 20.0f);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->object, &ground);
    // The block spans y = -1 to 2, so a ray from y = 10 travels 8 units to its top.
    EXPECT_NEAR(top->distance, 8.0f, 1e-4f);
    EXPECT_NEAR(top->normal.y, 1.0f, 1e-5f);
}

TEST(RaycastTest, LayerMaskAndTriggersDecideWhatARaySees) {
    auto engine = test::MakePhysicsEngine();
    PhysicsWorld& physics = engine->GetPhysics();
    // Water keeps the layer it was created with, which the masks below find under Default.
    AddBox(*engine, "Water", test::Box().At(2, 0).Static().Trigger());
    AddBox(*engine, "Hero", test::Box().At(4, 0)).SetLayer(engine->GetProject().LayerIndex("Player"));
    AddBox(*engine, "Wall", test::Box().At(6, 0).Static()).SetLayer(engine->GetProject().LayerIndex("Ground"));

    // Turns a miss into a name of its own, so that each combination of mask and trigger flag is
    // one string comparison.
    auto nearest = [&](int mask, bool triggers) {
        auto hit = physics.Raycast({0, 0}, {1, 0}, 20.0f, mask, triggers);
        return hit ? hit->object->Name() : std::string("nothing");
    };
    EXPECT_EQ(nearest(PhysicsWorld::kAllLayers, false), "Hero");
    EXPECT_EQ(nearest(PhysicsWorld::kAllLayers, true), "Water");
    EXPECT_EQ(nearest(physics.LayerMask({"Ground"}), false), "Wall");
    EXPECT_EQ(nearest(physics.LayerMask({"Ground", "Player"}), false), "Hero");
    // Water is the only object on Default, and as a trigger it is hidden unless triggers are asked
    // for.
    EXPECT_EQ(nearest(physics.LayerMask({"Default"}), false), "nothing");
    EXPECT_EQ(nearest(physics.LayerMask({"Default"}), true), "Water");
    EXPECT_EQ(physics.RaycastAll({0, 0}, {1, 0}, 20.0f, physics.LayerMask({"Player", "Ground"})).size(), 2u);
    // Starting inside a collider the mask leaves out does not count as a hit either.
    EXPECT_EQ(physics.Raycast({4, 0}, {1, 0}, 1.0f, physics.LayerMask({"Default"})), std::nullopt);
    // A name that is no layer throws instead of giving a mask that silently matches nothing.
    EXPECT_THROW(physics.LayerMask({"Lava"}), std::invalid_argument);
}

TEST(RaycastTest, RaysThatAreNoRaysHitNothing) {
    auto engine = test::MakePhysicsEngine();
    // The box lies 2.5 units along the ray from x = -3, so a proper ray would hit it and each miss
    // below is due to the bad argument.
    AddBox(*engine, "Box", test::Box().Static());
    PhysicsWorld& physics = engine->GetPhysics();
    const float nan = std::nanf("");
    EXPECT_FALSE(physics.Raycast({-3, 0}, {0, 0}, 10.0f));
    EXPECT_FALSE(physics.Raycast({-3, 0}, {1, 0}, -1.0f));
    EXPECT_FALSE(physics.Raycast({-3, 0}, {nan, 0}, 10.0f));
    EXPECT_FALSE(physics.Raycast({nan, 0}, {1, 0}, 10.0f));
    // An infinite length is refused like the others, not cut down to some longest ray.
    EXPECT_TRUE(physics.RaycastAll({-3, 0}, {1, 0}, INFINITY).empty());
}

}  // namespace
}  // namespace leapling
