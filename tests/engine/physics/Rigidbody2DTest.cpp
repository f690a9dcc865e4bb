/*
 * Drives Rigidbody2D through a real engine and checks the numbers it ends up with: velocity after
 * forces, impulses, drag and gravity, and the pose as seen by the body, the transform and
 * raycasts. A test builds its own engine, adds boxes, sets fields or calls the body, then advances
 * by whole fixed steps, so expected values can be worked out by hand from the step length. Bad
 * input is judged by the engine's log events and by the state the body keeps afterwards. Boxes
 * ignore gravity unless a test asks for it, which is why many results can be compared exactly or
 * nearly so.
 */
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsProbe.h"
#include "engine/physics/PhysicsWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <limits>

namespace leapling {
namespace {

using test::AddBox;
using test::StepPhysics;

// Length of one physics step in seconds. The expected values scale with it, except the literal 18
// degrees in the kinematic test, which needs 0.02: 90 * 10 * 0.02.
constexpr float kStep = Time::kFixedDeltaTime;

// Gathers the text of every log event, whatever it is about, so a size check on the result also
// fails on an unrelated log line.
std::vector<std::string> Logs(Engine& engine) {
    std::vector<std::string> lines;
    for (const GameEvent& event : engine.GetEvents().Events()) {
        if (event.type == "log") lines.push_back(event.name);
    }
    return lines;
}

// Pushes its body during its own physics step, as game code does.
class Pusher : public Component {
public:
    Vector2 force;
    // Adds the force anew in each step, since a force lasts for one step.
    void OnPhysicsStep() override { GetComponent<Rigidbody2D>()->AddForce(force); }
};

TEST(Rigidbody2DTest, ContinuousForceChangesVelocityByForceTimesStepOverMassInTheNextStepOnly) {
    auto engine = test::MakePhysicsEngine();
    engine->GetTypes().Register<Pusher>("Pusher");
    SceneObject& crate = AddBox(*engine, "Crate", test::Box());
    auto& body = *crate.GetComponent<Rigidbody2D>();
    body.mass = 2.0f;

    body.AddForce({10.0f, -4.0f});  // outside a step: applies in the next one
    EXPECT_EQ(body.Velocity(), Vector2{});
    StepPhysics(*engine);
    // 10 * 0.02 / 2 gives 0.1 along x, and -4 gives -0.04 along y.
    EXPECT_FLOAT_EQ(body.Velocity().x, 10.0f * kStep / 2.0f);
    EXPECT_FLOAT_EQ(body.Velocity().y, -4.0f * kStep / 2.0f);
    StepPhysics(*engine);  // the force was for one step only
    EXPECT_FLOAT_EQ(body.Velocity().x, 10.0f * kStep / 2.0f);

    // Added in a component's own physics step, it acts in that same step.
    crate.AddComponent<Pusher>().force = {0.0f, 50.0f};
    StepPhysics(*engine);
    // The first force left -0.04 and the pusher adds 50 * 0.02 / 2 = 0.5, so y becomes 0.46. A
    // force held back until the next step would still read -0.04 here.
    EXPECT_FLOAT_EQ(body.Velocity().y, (-4.0f + 50.0f) * kStep / 2.0f);
}

// The two boxes have areas of 0.0625 and 12, so a mass worked out from shape and density would
// give different speeds. With the mass field in charge both get 2 / 4 = 0.5.
TEST(Rigidbody2DTest, MassIsTheDesignerMassWhateverTheShapes) {
    auto engine = test::MakePhysicsEngine();
    for (const Vector2 size : {Vector2{0.25f, 0.25f}, Vector2{4.0f, 3.0f}}) {
        SceneObject& crate = AddBox(*engine, "Crate", test::Box().At(size.x * 10.0f, 0.0f).Size(size));
        auto& body = *crate.GetComponent<Rigidbody2D>();
        body.mass = 4.0f;
        // No step runs between setting the mass and reading the velocity: the impulse must use the
        // new mass and act at once, unlike a force.
        body.AddImpulse({2.0f, 0.0f});
        EXPECT_FLOAT_EQ(body.Velocity().x, 0.5f) << "size " << size.x;
    }
}

TEST(Rigidbody2DTest, DragFollowsBox2DDampingEachStep) {
    auto engine = test::MakePhysicsEngine();
    auto& body = *AddBox(*engine, "Puck", test::Box()).GetComponent<Rigidbody2D>();
    body.drag = 3.0f;
    body.SetVelocity({5.0f, -2.0f});
    Vector2 expected{5.0f, -2.0f};
    for (int step = 0; step < 4; ++step) {
        StepPhysics(*engine);
        // Damping divides by 1 + step * drag, here 1.06, so 5 becomes about 4.717 after one step.
        // The expected value is carried from step to step because the factor compounds.
        expected *= 1.0f / (1.0f + kStep * 3.0f);
        EXPECT_FLOAT_EQ(body.Velocity().x, expected.x) << "step " << step;
        EXPECT_FLOAT_EQ(body.Velocity().y, expected.y) << "step " << step;
    }
}

TEST(Rigidbody2DTest, GravityPullsByWorldGravityTimesGravityScale) {
    auto engine = test::MakePhysicsEngine();
    EXPECT_EQ(engine->GetPhysics().Gravity(), (Vector2{0.0f, -9.81f}));
    for (const float scale : {0.0f, 1.0f, 2.5f}) {
        SceneObject& ball = AddBox(*engine, "Ball", test::Box().At(scale * 10.0f, 5.0f).Gravity(scale));
        // With scale 1 the speed is g * step after the first step and twice that after the second,
        // so the fall adds up to 1 + 2 = 3 times g * step * step, about 0.0118 units.
        StepPhysics(*engine, 2);
        const Rigidbody2D& body = *ball.GetComponent<Rigidbody2D>();
        EXPECT_FLOAT_EQ(body.Velocity().y, -9.81f * scale * 2.0f * kStep) << "scale " << scale;
        // Semi-implicit Euler: each step moves by the velocity at its end.
        EXPECT_NEAR(ball.GetTransform().Position().y, 5.0f - 9.81f * scale * 3.0f * kStep * kStep, 1e-5f);
        ball.Destroy();
    }
}

// The comparisons on x are exact on purpose: a solver that pushed the door and then corrected it
// would leave small errors that a tolerance would hide.
TEST(Rigidbody2DTest, FrozenXStaysExactUnderSidewaysImpulsesAndCollisions) {
    auto engine = test::MakePhysicsEngine();
    SceneObject& door = AddBox(*engine, "Door", test::Box().At(0.1f, 1.0f).Gravity(1.0f));
    auto& body = *door.GetComponent<Rigidbody2D>();
    body.freezePositionX = true;
    body.freezeRotation = true;
    AddBox(*engine, "Floor", test::Box().At(0.0f, 0.0f).Size(20.0f, 1.0f).Static());
    auto& ram = *AddBox(*engine, "Ram", test::Box().At(-4.0f, 1.0f).Size(1.0f, 1.0f)).GetComponent<Rigidbody2D>();
    ram.mass = 50.0f;
    // The gap between ram and door is 3.1 units and the ram covers 0.24 per step, so it arrives
    // after about 13 of the 60 steps if nothing slows it.
    ram.SetVelocity({12.0f, 0.0f});

    for (int step = 0; step < 60; ++step) {
        // Multiples of 7 alternate between even and odd, so the impulses switch sides: right at
        // step 0, left at 7, right at 14.
        if (step % 7 == 0) body.AddImpulse({step % 2 == 0 ? 30.0f : -30.0f, 0.0f});
        body.AddForce({400.0f, 0.0f});
        StepPhysics(*engine);
        ASSERT_EQ(door.GetTransform().Position().x, 0.1f) << "step " << step;
        ASSERT_EQ(body.Position().x, 0.1f) << "step " << step;
        ASSERT_EQ(body.Velocity().x, 0.0f) << "step " << step;
    }
    EXPECT_NEAR(door.GetTransform().Position().y, 1.0f, 0.02f);  // standing on the floor
    EXPECT_LT(ram.Velocity().x, 1.0f);                           // the ram hit it and was stopped
}

TEST(Rigidbody2DTest, MovingTheTransformOrThePositionMovesTheBody) {
    auto engine = test::MakePhysicsEngine();
    SceneObject& crate = AddBox(*engine, "Crate", test::Box());
    auto& body = *crate.GetComponent<Rigidbody2D>();
    // Puts the body into the simulation first, so that what follows is a move of a live body and
    // not its starting pose.
    StepPhysics(*engine);

    crate.GetTransform().SetPosition({6.0f, -2.0f, 1.0f});
    StepPhysics(*engine);
    EXPECT_EQ(body.Position(), (Vector2{6.0f, -2.0f}));
    EXPECT_EQ(crate.GetTransform().Position(), (Vector3{6.0f, -2.0f, 1.0f}));  // z is the game's own

    // The opposite direction: setting the body's position must reach the transform without a step,
    // and leave z at 1.
    body.SetPosition({-3.0f, 4.0f});
    EXPECT_EQ(body.Position(), (Vector2{-3.0f, 4.0f}));
    EXPECT_EQ(crate.GetTransform().Position(), (Vector3{-3.0f, 4.0f, 1.0f}));
    // A ray sees it there at once, before any step.
    auto hit = engine->GetPhysics().Raycast({-3.0f, 10.0f}, {0.0f, -1.0f}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &crate);
}

TEST(Rigidbody2DTest, KinematicBodiesMoveByTheirVelocityAndRotationIsWrittenBack) {
    auto engine = test::MakePhysicsEngine();
    // Gravity is switched on to show that a kinematic body ignores it: the lift rises by exactly
    // its velocity, 2 * 10 * 0.02 = 0.4.
    SceneObject& lift = AddBox(*engine, "Lift", test::Box().Type(BodyType::Kinematic).Gravity(1.0f));
    auto& body = *lift.GetComponent<Rigidbody2D>();
    body.SetVelocity({0.0f, 2.0f});
    body.SetAngularVelocity(90.0f);
    StepPhysics(*engine, 10);
    EXPECT_NEAR(lift.GetTransform().Position().y, 2.0f * 10.0f * kStep, 1e-5f);
    EXPECT_NEAR(lift.GetTransform().EulerAngles().z, 90.0f * 10.0f * kStep, 1e-3f);
    EXPECT_NEAR(body.Rotation(), 18.0f, 1e-3f);
}

TEST(Rigidbody2DTest, ValuesBox2DCannotTakeAreReportedAndReplaced) {
    auto engine = test::MakePhysicsEngine();
    auto& body = *AddBox(*engine, "Crate", test::Box()).GetComponent<Rigidbody2D>();
    body.mass = -1.0f;
    body.drag = -5.0f;
    StepPhysics(*engine, 3);
    const std::vector<std::string> logs = test::PhysicsLogs(*engine);
    ASSERT_EQ(logs.size(), 2u);  // once per bad value, not once per step
    // Drag is reported before mass although mass was set first, so the order of the lines is not
    // the order of the assignments.
    EXPECT_NE(logs[0].find("Rigidbody2D on 'Crate': drag must be a number from 0 to 1e+06, got -5"), std::string::npos)
        << logs[0];
    EXPECT_NE(logs[1].find("mass must be greater than 0, got -1"), std::string::npos) << logs[1];
    body.AddImpulse({3.0f, 0.0f});
    EXPECT_FLOAT_EQ(body.Velocity().x, 3.0f);  // a mass of 1
}

// Numbers the game computes reach the physics at run time; Box2D would abort on these, so each is refused with a
// log line and the body stays as it was.
TEST(Rigidbody2DTest, NumbersThePhysicsCannotTakeAreRefusedAndTheBodyStaysAsItWas) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each case holds a name for the trace, the call with the bad number and a part of the log
    // line it must cause.
    const struct {
        const char* name;
        std::function<void(Rigidbody2D&)> call;
        const char* logged;
    } cases[] = {
        {"velocity",
         [&](Rigidbody2D& b) {
             b.SetVelocity({nan, 0});
         },
         "refused a velocity: must be numbers"},
        {"spin", [&](Rigidbody2D& b) { b.SetAngularVelocity(inf); }, "refused an angular velocity"},
        {"force",
         [&](Rigidbody2D& b) {
             // A finite number can be refused too: this one is past the bound of 1e+09.
             b.AddForce({0, 1e30f});
         },
         "refused a force: must be numbers from -1e+09"},
        {"torque", [&](Rigidbody2D& b) { b.AddTorque(nan); }, "refused a torque"},
        {"impulse",
         [&](Rigidbody2D& b) {
             b.AddImpulse({inf, 0});
         },
         "refused an impulse"},
        {"position",
         [&](Rigidbody2D& b) {
             b.SetPosition({1e20f, 0});
         },
         "refused a position"},
        {"angle", [&](Rigidbody2D& b) { b.SetRotation(nan); }, "refused an angle"},
        {"transform moved",
         [&](Rigidbody2D& b) {
             // The last two cases go round the body's own setters and put the bad value in the
             // transform.
             b.GetTransform().SetPosition({nan, 0, 0});
         },
         "'Crate' was moved where the physics cannot follow: its position must be numbers"},
        {"transform turned",
         [&](Rigidbody2D& b) {
             b.GetTransform().SetEulerAngles({0, 0, inf});
         },
         "'Crate' was moved where the physics cannot follow: its rotation is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = test::MakePhysicsEngine();
        SceneObject& crate = AddBox(*engine, "Crate", test::Box().At(1, 2));
        auto& body = *crate.GetComponent<Rigidbody2D>();
        body.SetVelocity({1, 0});
        StepPhysics(*engine);
        const Vector2 place = body.Position();
        // Drops earlier events, so the count below covers this call alone.
        test::ClearEvents(*engine);
        c.call(body);
        // Two steps, so that a complaint repeated in each step would show up as a second line.
        StepPhysics(*engine, 2);
        ASSERT_EQ(Logs(*engine).size(), 1u) << ::testing::PrintToString(Logs(*engine));
        EXPECT_THAT(Logs(*engine)[0], ::testing::HasSubstr(c.logged));
        EXPECT_FLOAT_EQ(body.Velocity().x, 1.0f);
        EXPECT_FLOAT_EQ(body.Velocity().y, 0.0f);
        // The refused call must not stop the body either: at speed 1 it goes on by 2 * 0.02 =
        // 0.04.
        EXPECT_NEAR(body.Position().x, place.x + 2 * kStep, 1e-5f);
        EXPECT_FLOAT_EQ(body.Position().y, place.y);
        EXPECT_FLOAT_EQ(body.Rotation(), 0.0f);
    }
}

// A collider the game grows past the physics' bounds, or an object created where the physics cannot be.
TEST(Rigidbody2DTest, ShapesAndPlacesPastThePhysicsBoundsAreLoggedAndLeftOut) {
    auto engine = test::MakePhysicsEngine();
    SceneObject& wall = AddBox(*engine, "Wall", test::Box().Static());
    StepPhysics(*engine);
    wall.GetComponent<BoxCollider2D>()->size = {1e20f, 1};
    SceneObject& lost = AddBox(*engine, "Lost", test::Box().At(0, 5));
    // Moved before its first step, so the bad place is where the object would enter the physics,
    // not a later move.
    lost.GetTransform().SetPosition({std::numeric_limits<float>::infinity(), 0, 0});
    StepPhysics(*engine, 3);
    const std::vector<std::string> logs = Logs(*engine);
    EXPECT_THAT(logs,
                ::testing::Contains(::testing::HasSubstr(
                    "BoxCollider2D on 'Wall': size must be numbers from -1e+06 to 1e+06, got (1e+20, 1)")));
    EXPECT_THAT(logs,
                ::testing::Contains(::testing::HasSubstr(
                    "'Lost' enters the physics where it cannot be: its position must be numbers")));
    EXPECT_FALSE(engine->GetPhysics().Raycast({-5, 0}, {1, 0}, 4.0f));  // the wall is out of the world
    // The object ends up at the origin, not back at the (0, 5) it was built with.
    EXPECT_EQ(lost.GetTransform().Position(), Vector3{});
}

TEST(Rigidbody2DTest, PrefabsNameTheBodyTypeAndReportsShowIt) {
    test::TestEngineOptions options;
    // The prefabs are read from the fixtures folder beside this source file, so the source tree
    // must be there when the test runs.
    options.assetsRoot = std::filesystem::path(__FILE__).parent_path() / "fixtures";
    auto engine = test::MakeEngine(std::move(options));
    SceneObject& lift = *engine->Instantiate(engine->GetContent().GetPrefab("Lift"), {0, 0, 0}, Quaternion());
    auto& body = *lift.GetComponent<Rigidbody2D>();
    EXPECT_EQ(body.bodyType, BodyType::Kinematic);
    EXPECT_EQ(body.mass, 3.0f);
    body.SetVelocity({0, 1});
    StepPhysics(*engine);
    nlohmann::json report;
    // Writes the body's reflected fields to JSON, where the type appears by name and the velocity
    // as an array.
    for (const FieldInfo& field : body.Type().fields) field.write(body, report[field.name]);
    EXPECT_EQ(report["bodyType"], "kinematic");
    EXPECT_FLOAT_EQ(report["velocity"][1].get<float>(), 1.0f);
    // The mask lets the ray hit just the Ground layer, so a hit also shows that the prefab's layer
    // was applied.
    auto hit = engine->GetPhysics().Raycast({0, 5}, {0, -1}, 10.0f, engine->GetPhysics().LayerMask({"Ground"}));
    ASSERT_TRUE(hit);
    // One step at speed 1 lifts the body by 0.02, and its top face lies 0.25 above its centre.
    EXPECT_NEAR(hit->point.y, kStep + 0.25f, 1e-5f);

    try {
        engine->GetContent().GetPrefab("BadLift");
        // Reached if loading did not throw, which would otherwise let the test pass unnoticed.
        ADD_FAILURE() << "a misspelt body type loaded";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("bodyType"));
        const char* expected = R"(expected one of "dynamic", "kinematic", "static", got "dinamic")";
        EXPECT_THAT(error.what(), ::testing::HasSubstr(expected));
    }
}

}  // namespace
}  // namespace leapling
