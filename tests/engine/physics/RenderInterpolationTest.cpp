#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeBuilder.h"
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

// Moves its object 1 unit right in every physics step, as the level camera does with no body of its own.
class StepMover : public Component {
public:
    static void Reflect(TypeBuilder<StepMover>&) {}
    void OnPhysicsStep() override { GetTransform().SetPosition(GetTransform().Position() + Vector3{1, 0, 0}); }
};

TEST(RenderInterpolationTest, ObjectsMovedInPhysicsStepsWithoutABodyAreDrawnBetweenStepsToo) {
    auto engine = test::MakeEngine();
    engine->GetTypes().Register<StepMover>("StepMover");
    World& world = engine->GetWorld();
    SceneObject& mover = world.CreateObject("Mover");
    StepMover& step = mover.AddComponent<StepMover>();
    SceneObject& lens = world.CreateObject("Lens", &mover.GetTransform());
    lens.GetTransform().SetLocalPosition({0, 2, 0});  // a child, as the camera under the level camera
    const PhysicsWorld& physics = engine->GetPhysics();

    engine->RunFrame(0.02);  // one step: from 0 to 1
    const float expected[] = {0.0f, 0.5f};
    for (float x : expected) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(physics.RenderPosition(mover.GetTransform()).x, x, 1e-4f);
        EXPECT_NEAR(physics.RenderPosition(lens.GetTransform()).x, x, 1e-4f);
        EXPECT_NEAR(physics.RenderPosition(lens.GetTransform()).y, 2.0f, 1e-4f);
        engine->RunFrame(0.01);  // half a step: no step, the drawing moves on by half
    }

    // The last half frame made the step from 1 to 2: half a frame more is half-way along it.
    engine->RunFrame(0.01);
    EXPECT_NEAR(physics.RenderPosition(mover.GetTransform()).x, 1.5f, 1e-4f);

    // An object no longer moved comes to rest where it is once a step passes without it.
    step.SetEnabled(false);
    engine->RunFrame(0.01);
    EXPECT_EQ(physics.RenderPosition(mover.GetTransform()), (Vector3{2, 0, 0}));

    // A move outside the physics steps (a frame update, a script) is drawn where it was put.
    step.SetEnabled(true);
    engine->RunFrame(0.02);
    mover.GetTransform().SetPosition({10, 0, 0});
    EXPECT_EQ(physics.RenderPosition(mover.GetTransform()), (Vector3{10, 0, 0}));
}

}  // namespace
}  // namespace leapling
