#include "engine/content/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

TEST(MapTileCollisionTest, ATileLayerThatCollidesInAMapBlocksRays) {
    auto engine = test::MakeEngine();
    engine->GetScenes().LoadNow((std::filesystem::path(LEAPLING_TEST_FIXTURES) / "scenes" / "Plain.tmj").string());
    // The map's bottom row of tiles is solid ground, one unit high.
    const auto hit = engine->GetPhysics().Raycast({1.5f, 3.5f}, {0, -1}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
    EXPECT_EQ(hit->collider->GetObject().Name(), "Ground");
}

}  // namespace
}  // namespace leapling
