#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

TEST(RenderInterpolationTest, MovingBodiesAreDrawnBetweenTheirLastTwoStepPoses) {
    auto engine = test::MakeEngine();
    World& world = engine->GetWorld();
    SceneObject& crate = world.CreateObject("Crate");
    Rigidbody2D& body = crate.AddComponent<Rigidbody2D>();
    body.gravityScale = 0.0f;
    SceneObject& sprite = world.CreateObject("Sprite", &crate.GetTransform());
    sprite.GetTransform().SetLocalPosition({0, 1, 0});
    SceneObject& still = world.CreateObject("Still");
    still.GetTransform().SetPosition({5, 5, 0});
    engine->RunFrame(0.0);
    body.SetVelocity({10, 0});
    const PhysicsWorld& physics = engine->GetPhysics();

    // Frames of 0.01 s against steps of 0.02 s: the drawing moves 0.1 every frame, a step behind the body.
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f};
    engine->RunFrame(0.02);
    for (float x : expected) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(physics.RenderPosition(crate.GetTransform()).x, x, 1e-4f);
        EXPECT_NEAR(physics.RenderPosition(sprite.GetTransform()).x, x, 1e-4f);  // children move with it
        EXPECT_NEAR(physics.RenderPosition(sprite.GetTransform()).y, 1.0f, 1e-4f);
        engine->RunFrame(0.01);
    }
    EXPECT_EQ(physics.RenderPosition(still.GetTransform()), (Vector3{5, 5, 0}));

    // Put somewhere by game code: drawn there at once.
    crate.GetTransform().SetPosition({-3, 0, 0});
    EXPECT_EQ(physics.RenderPosition(crate.GetTransform()), (Vector3{-3, 0, 0}));
}

}  // namespace
}  // namespace leapling
