#include "elements/ElementTestScene.h"
#include "elements/ReactToTeleportPad.h"
#include "elements/TeleportPad.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/Reported.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace leapling {
namespace {

using test::ElementTestScene;

// The shipped pad (a trigger 0.75 x 1.5 reaching 0.25 up from its pivot, its holding point 0.45 above it).
TeleportPad& AddPad(ElementTestScene& scene, const std::string& prefab, Vector2 position) {
    Engine& engine = scene.GetEngine();
    SceneObject& pad = *engine.Instantiate(engine.GetContent().GetPrefab(prefab), Vector3{position}, {});
    return *pad.GetComponent<TeleportPad>();
}

// Pad A at the origin and pad B 20 to its right, each sending to the other; returns A.
TeleportPad& AddPair(ElementTestScene& scene) {
    TeleportPad& a = AddPad(scene, "elements/TeleportA", {0.0f, 0.0f});
    TeleportPad& b = AddPad(scene, "elements/TeleportB", {20.0f, 0.0f});
    a.destination = &b;
    b.destination = &a;
    return a;
}

Vector3 HoldingPoint(const TeleportPad& pad) { return pad.playerPosition->GetTransform().Position(); }

struct Traveller {
    SceneObject& object;
    ReactToTeleportPad& reaction;
    Rigidbody2D& body;

    nlohmann::json State(const std::string& field) const { return test::Reported(reaction, field); }
    bool CanTeleport() const { return State("canTeleport").get<bool>(); }
    bool Teleporting() const { return State("teleporting").get<bool>(); }
    Vector3 Position() const { return object.GetTransform().Position(); }
    void MoveTo(Vector2 position) { object.GetTransform().SetPosition(Vector3{position}); }
};

// A 0.5 x 0.5 crate with its own gravity scale: floats take 0.2 s, cooldowns 1 s, and a float has no gravity.
Traveller AddTraveller(ElementTestScene& scene, Vector2 position, float gravityScale = 0.0f) {
    SceneObject& crate = scene.AddCrate("Crate", position);
    auto& body = *crate.GetComponent<Rigidbody2D>();
    body.gravityScale = gravityScale;
    auto& reaction = crate.AddComponent<ReactToTeleportPad>();
    reaction.floatTime = 0.2f;
    reaction.cooldown = 1.0f;
    reaction.gravityScale = 0.0f;
    return {crate, reaction, body};
}

size_t Teleports(ElementTestScene& scene) { return scene.Events("teleport").size(); }

TEST(TeleportPadTest, AChainSendsOnOnlyAfterTheCooldownAndAFreshEntry) {
    ElementTestScene scene;
    TeleportPad& a = AddPad(scene, "elements/TeleportA", {0.0f, 0.0f});
    TeleportPad& b = AddPad(scene, "elements/TeleportB", {20.0f, 0.0f});
    TeleportPad& c = AddPad(scene, "elements/TeleportA", {40.0f, 0.0f});
    a.destination = &b;
    b.destination = &c;
    c.destination = &a;
    Traveller crate = AddTraveller(scene, {0.3f, 0.2f});

    // Into A: it floats to A's holding point and comes out exactly on B's, inside B's volume.
    int frames = 0;
    while (Teleports(scene) == 0 && frames < 100) {
        scene.RunFrames(1);
        ++frames;
    }
    ASSERT_EQ(Teleports(scene), 1u);
    EXPECT_GT(frames, 3) << "a float, not a jump";
    EXPECT_EQ(crate.Position(), HoldingPoint(b));
    EXPECT_EQ(scene.Events("teleport")[0].name, b.GetObject().Name());
    EXPECT_FALSE(crate.CanTeleport());
    EXPECT_TRUE(crate.State("coollingDown").get<bool>());

    // Cooling down in B: B does not send it on, and entering C meanwhile does nothing either.
    scene.RunFrames(20);
    crate.MoveTo({40.0f, 0.2f});
    scene.RunFrames(10);
    EXPECT_EQ(Teleports(scene), 1u);
    EXPECT_FALSE(crate.Teleporting());
    crate.MoveTo({20.0f, 0.2f});
    scene.RunFrames(10);
    EXPECT_FALSE(crate.CanTeleport()) << "leaving a pad while cooling down does not re-arm";

    // Past the cooldown, standing in B: still nothing until it leaves B and comes back.
    scene.RunFrames(20);
    EXPECT_TRUE(crate.CanTeleport());
    scene.RunFrames(50);
    EXPECT_EQ(Teleports(scene), 1u);
    crate.MoveTo({25.0f, 0.2f});
    scene.RunFrames(2);
    crate.MoveTo({20.0f, 0.2f});
    scene.RunFrames(40);
    ASSERT_EQ(Teleports(scene), 2u);
    EXPECT_EQ(scene.Events("teleport")[1].name, c.GetObject().Name());
    EXPECT_EQ(crate.Position(), HoldingPoint(c));
}

TEST(TeleportPadTest, AFloatStopsTheFallArrivesOnceWithinATenthAndRestoresGravity) {
    ElementTestScene scene;
    TeleportPad& a = AddPair(scene);
    Traveller crate = AddTraveller(scene, {0.0f, 1.6f}, 2.0f);
    crate.body.SetVelocity({0.5f, -12.0f});

    // Falling fast into the top of A's volume.
    while (!crate.Teleporting()) scene.RunFrames(1);
    EXPECT_EQ(crate.body.Velocity().y, 0.0f);
    EXPECT_EQ(crate.body.Velocity().x, 0.5f) << "the sideways speed stays";
    EXPECT_EQ(crate.body.gravityScale, 0.0f);

    // The last step of the float ends short of the holding point; the next place is B's holding point.
    Vector3 lastFloat;
    while (crate.Teleporting()) {
        lastFloat = crate.Position();
        scene.RunFrames(1);
    }
    const float shortBy = (lastFloat - HoldingPoint(a)).Length();
    EXPECT_GE(shortBy, 0.1f) << "the step before arriving";
    // Drifting on at its own 0.5 units per second from there.
    EXPECT_NEAR(crate.Position().x, HoldingPoint(*a.destination).x, 0.5f * test::kStep + 1e-4f);
    EXPECT_EQ(crate.body.gravityScale, 2.0f);
    EXPECT_EQ(crate.State("defaultGravityScale").get<float>(), 2.0f);
    scene.RunFrames(100);
    EXPECT_EQ(Teleports(scene), 1u) << "one float, one teleport";
}

TEST(TeleportPadTest, LeavingThePadBeforeArrivingCancelsTheFloatWithoutACooldown) {
    ElementTestScene scene;
    AddPair(scene);
    Traveller crate = AddTraveller(scene, {-0.7f, 0.0f}, 1.0f);
    crate.reaction.floatTime = 5.0f;  // far too slow to arrive before the crate is through
    crate.body.SetVelocity({6.0f, 0.0f});

    while (!crate.Teleporting()) scene.RunFrames(1);
    EXPECT_EQ(crate.body.gravityScale, 0.0f);
    while (crate.Teleporting()) scene.RunFrames(1);
    EXPECT_GT(crate.Position().x, 0.5f) << "out through the far side";
    EXPECT_EQ(Teleports(scene), 0u);
    EXPECT_EQ(crate.body.gravityScale, 1.0f);
    EXPECT_TRUE(crate.CanTeleport());
    EXPECT_FALSE(crate.State("coollingDown").get<bool>());
    EXPECT_TRUE(crate.State("currentPad").is_null());
}

TEST(TeleportPadTest, APadWithoutADestinationStopsTheSceneWithAMessage) {
    ElementTestScene scene;
    AddPad(scene, "elements/TeleportA", {0.0f, 0.0f});
    const std::string error = scene.ContentErrorOfNextFrame();
    EXPECT_NE(error.find("TeleportPad.destination"), std::string::npos) << error;
}

}  // namespace
}  // namespace leapling
