/*
 * Builds one shipped prefab after another by its path and reads the components straight off the
 * new object, without playing a level. Most checks look at values that are there as soon as the
 * prefab is instantiated; the two tests that ask whether a point lies in a collider run one frame
 * first. Sound and particle names are plain strings on the prefabs, so they are looked up in the
 * lists carried by the AudioManager and ParticleManager prefabs, and a name changed on one side
 * only fails here.
 */
#include "audio/AudioManager.h"
#include "audio/ParticleManager.h"
#include "elements/Bullet.h"
#include "elements/CrackingBlock.h"
#include "elements/ElementTestScene.h"
#include "elements/Fan.h"
#include "elements/JumpOrb.h"
#include "elements/Jumper.h"
#include "elements/MovingPlatform.h"
#include "elements/Shooting.h"
#include "elements/TeleportPad.h"
#include "engine/animation/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace leapling {
namespace {

// The shipped element prefabs carry what the element code looks for: tags, triggers, names and references.
class ElementPrefabTest : public ::testing::Test {
protected:
    // Every object a test makes lands in the same engine, so a turret, its bullet and the managers
    // share one world. The result is dereferenced unchecked: the path must name a prefab that
    // exists.
    SceneObject& Make(const std::string& prefab) {
        Engine& engine = scene_.GetEngine();
        return *engine.Instantiate(engine.GetContent().GetPrefab(prefab), {}, {});
    }

    // GoogleTest builds a new fixture for each test, so nothing one test instantiates or changes
    // is still there in the next.
    test::ElementTestScene scene_;
};

// Looks at all colliders on the object itself, not on its children, and one trigger among them is
// enough. With no collider at all the answer is false, so a test for a solid object must also
// assert that a collider exists.
bool HasTrigger(const SceneObject& object) {
    const std::vector<Collider2D*> colliders = object.GetComponents<Collider2D>();
    return std::any_of(colliders.begin(), colliders.end(), [](const Collider2D* c) { return c->isTrigger; });
}

TEST_F(ElementPrefabTest, APadIsATaggedTriggerThatSpringsAndSoundsWithANameTheSoundPlayerKnows) {
    const auto& audio = *Make("AudioManager").GetComponent<AudioManager>();
    SceneObject& pad = Make("elements/Jumper");
    EXPECT_EQ(pad.Tag(), "Jumper");
    EXPECT_TRUE(HasTrigger(pad));
    const Animator* animator = pad.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    // FindParameter gives an index, and 0 is a valid one; a negative result counts as not found.
    EXPECT_GE(animator->Controller()->FindParameter("Jump"), 0);
    const Jumper* jumper = pad.GetComponent<Jumper>();
    ASSERT_NE(jumper, nullptr);
    EXPECT_GT(jumper->force, 0.0f);
    // The whole name has to match, case included; the message prints the name that was looked for.
    EXPECT_TRUE(std::any_of(audio.Sounds.begin(), audio.Sounds.end(), [&](const Sound& sound) {
        return sound.Name == jumper->soundName;
    })) << jumper->soundName;
}

TEST_F(ElementPrefabTest, TheTiltedPadIsAPadTurnedAwayFromUpright) {
    SceneObject& tilted = Make("elements/JumperTilted");
    // The component may sit below the prefab's root, so it is searched for in the children, and
    // the tag is then checked on the object that holds it.
    const Jumper* jumper = tilted.GetComponentInChildren<Jumper>();
    ASSERT_NE(jumper, nullptr);
    EXPECT_EQ(jumper->GetObject().Tag(), "Jumper");
    EXPECT_GT(jumper->force, 0.0f);
    // Up is a unit vector, so its x is the sine of the tilt: 0 for an upright pad, and above 0.1
    // from roughly 6 degrees on. The absolute value lets the pad lean either way.
    EXPECT_GT(std::abs(jumper->GetTransform().Up().x), 0.1f);
}

TEST_F(ElementPrefabTest, TheOrbIsNamedForThePlayerAndKnowsWhatToHide) {
    SceneObject& object = Make("elements/JumpOrb");
    EXPECT_EQ(object.Name(), "JumpOrb");
    const JumpOrb* orb = object.GetComponent<JumpOrb>();
    ASSERT_NE(orb, nullptr);
    EXPECT_TRUE(orb->particles);
    EXPECT_TRUE(orb->light);
    EXPECT_GT(orb->respawnTime, 0.0f);
}

TEST_F(ElementPrefabTest, TheFansFirstColliderIsItsColumnOnATaggedObject) {
    SceneObject& fan = Make("elements/Fan");
    EXPECT_EQ(fan.Tag(), "Fan");
    ASSERT_NE(fan.GetComponent<Collider2D>(), nullptr);
    // Checked on the first collider itself, since HasTrigger would also pass if the trigger came
    // second.
    EXPECT_TRUE(fan.GetComponent<Collider2D>()->isTrigger);
    ASSERT_NE(fan.GetComponent<Fan>(), nullptr);
    EXPECT_GT(fan.GetComponent<Fan>()->force, 0.0f);
}

// An exact match against the manager's list; an empty list knows no name. The overload below does
// the same for particle effects.
bool Knows(const AudioManager& audio, const std::string& name) {
    return std::any_of(audio.Sounds.begin(), audio.Sounds.end(), [&](const Sound& s) { return s.Name == name; });
}

bool Knows(const ParticleManager& effects, const std::string& name) {
    return std::any_of(effects.particles.begin(), effects.particles.end(),
                       [&](const Particle& p) { return p.name == name; });
}

// Tests the collider's bounds, not its exact outline, and ignores z: a point in the corner of the
// box around a round collider counts as inside.
bool Inside(Collider2D& collider, const Vector3& point) { return collider.Bounds().Contains({point.x, point.y}); }

TEST_F(ElementPrefabTest, TheTurretsMuzzlesStandClearOfItAndItsBulletAndNamesAreOnesTheGameKnows) {
    const auto& audio = *Make("AudioManager").GetComponent<AudioManager>();
    const auto& effects = *Make("ParticleManager").GetComponent<ParticleManager>();
    SceneObject& object = Make("elements/Turret");
    const Shooting* turret = object.GetComponent<Shooting>();
    ASSERT_NE(turret, nullptr);
    EXPECT_TRUE(Knows(audio, turret->soundName)) << turret->soundName;
    EXPECT_TRUE(Knows(effects, turret->particleName)) << turret->particleName;
    EXPECT_TRUE(turret->useAnimator);
    // Exactly two muzzles, both of which the loop below then visits; an unset reference stops the
    // test before it is followed.
    ASSERT_EQ(turret->shotPositions.size(), 2u);
    scene_.RunFrames(1);  // colliders in the world
    for (const Ref<SceneObject>& muzzle : turret->shotPositions) {
        ASSERT_TRUE(muzzle);
        EXPECT_FALSE(Inside(*object.GetComponent<Collider2D>(), muzzle->GetTransform().Position())) << muzzle->Name();
    }

    // Made from the path the turret itself holds, so the bullet checked is the one this turret is
    // set to fire.
    SceneObject& bullet = Make(turret->bulletPrefab);
    EXPECT_EQ(bullet.Tag(), "Bullet");
    ASSERT_NE(bullet.GetComponent<Rigidbody2D>(), nullptr);
    ASSERT_NE(bullet.GetComponent<Collider2D>(), nullptr);
    EXPECT_FALSE(bullet.GetComponent<Collider2D>()->isTrigger);
    const Bullet& burst = *bullet.GetComponent<Bullet>();
    EXPECT_GT(burst.force, 0.0f);
    EXPECT_TRUE(Knows(audio, burst.explodeSound)) << burst.explodeSound;
    EXPECT_TRUE(Knows(effects, burst.explodeParticles)) << burst.explodeParticles;
}

TEST_F(ElementPrefabTest, APadsHoldingPointLiesInsideItsOwnVolumeSoAnArrivalLandsInIt) {
    for (const char* prefab : {"elements/TeleportA", "elements/TeleportB"}) {
        SCOPED_TRACE(prefab);
        SceneObject& object = Make(prefab);
        TeleportPad* pad = object.GetComponent<TeleportPad>();
        ASSERT_NE(pad, nullptr);
        ASSERT_TRUE(pad->playerPosition);
        // Linked before the frame runs, so the pad already has a destination when its code first
        // updates; pointing it at itself saves making a second pad.
        pad->destination = pad;  // the scene links it
        scene_.RunFrames(1);
        ASSERT_TRUE(HasTrigger(object));
        EXPECT_TRUE(Inside(*object.GetComponent<Collider2D>(), pad->playerPosition->GetTransform().Position()));
    }
}

TEST_F(ElementPrefabTest, WaterIsATaggedTrigger) {
    SceneObject& water = Make("elements/Water");
    EXPECT_EQ(water.Tag(), "Water");
    EXPECT_TRUE(HasTrigger(water));
}

TEST_F(ElementPrefabTest, CoinsAreTaggedTriggersAndHazardsTaggedSolids) {
    SceneObject& coin = Make("elements/Coin");
    EXPECT_EQ(coin.Tag(), "Coin");
    EXPECT_TRUE(HasTrigger(coin));
    for (const char* hazard : {"elements/Spikes", "elements/Saw"}) {
        SCOPED_TRACE(hazard);
        SceneObject& object = Make(hazard);
        EXPECT_EQ(object.Tag(), "Death");
        // Needed beside the next check, which an object without colliders would pass too.
        ASSERT_NE(object.GetComponent<Collider2D>(), nullptr);
        EXPECT_FALSE(HasTrigger(object)) << "only solid contacts kill";
    }
}

TEST_F(ElementPrefabTest, TheGoalIsTheRelicNamedForThePlayerUnderAHolderWhoseParentFliesOnRealTime) {
    SceneObject& root = Make("elements/Goal");
    const auto* flight = root.GetComponent<Animator>();
    ASSERT_NE(flight, nullptr);
    EXPECT_TRUE(flight->unscaledTime) << "game time stops at the goal";
    EXPECT_GE(flight->Controller()->FindParameter("Fly"), 0);
    SceneObject* goal = nullptr;
    // The goal is found by its collider, not by its name, so the name check below can fail. The
    // last collider found wins, and a prefab without one leaves the pointer null for the assert to
    // catch.
    for (Collider2D* collider : root.GetComponentsInChildren<Collider2D>()) goal = &collider->GetObject();
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->Name(), "SNES");
    EXPECT_TRUE(HasTrigger(*goal));
    // The relic must sit exactly two levels down, root then holder then relic, with the flight's
    // animator on the root.
    EXPECT_EQ(goal->GetTransform().Parent()->Parent(), &root.GetTransform());
}

TEST_F(ElementPrefabTest, APlatformIsAKinematicTaggedBodyWithItsSolidColliderFirstAndARiderVolume) {
    SceneObject& object = Make("elements/MovingPlatform");
    EXPECT_EQ(object.Tag(), "MovingPlatform");
    ASSERT_NE(object.GetComponent<Rigidbody2D>(), nullptr);
    // A kinematic body moves only as its velocity or code tells it; gravity and contacts don't
    // push it.
    EXPECT_EQ(object.GetComponent<Rigidbody2D>()->bodyType, BodyType::Kinematic);
    EXPECT_FALSE(object.GetComponent<Collider2D>()->isTrigger) << "the first collider decides where walls are";
    // Together with the line above, this asks for at least two colliders: a solid one first and a
    // trigger after it.
    EXPECT_TRUE(HasTrigger(object));
    ASSERT_NE(object.GetComponent<MovingPlatform>(), nullptr);
    EXPECT_GT(object.GetComponent<MovingPlatform>()->speed, 0.0f);
}

TEST_F(ElementPrefabTest, ABlockIsATaggedSolidThatCracksAndBuildsOnItsOwnObject) {
    SceneObject& object = Make("elements/CrackingBlock");
    EXPECT_EQ(object.Tag(), "CrackingBlock");
    ASSERT_NE(object.GetComponent<Collider2D>(), nullptr);
    EXPECT_FALSE(object.GetComponent<Collider2D>()->isTrigger);
    const Animator* animator = object.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_GE(animator->Controller()->FindParameter("Crack"), 0);
    EXPECT_GE(animator->Controller()->FindParameter("Build"), 0);
    ASSERT_NE(object.GetComponent<CrackingBlock>(), nullptr);
    EXPECT_GT(object.GetComponent<CrackingBlock>()->respawnTime, 0.0f);
    // The crack shakes and the rebuild scales the picture, never the collider.
    ASSERT_NE(object.GetComponentInChildren<SpriteRenderer>(), nullptr);
    // Compares the objects' addresses: the picture needs an object of its own, whose transform can
    // move while the block's stays still.
    EXPECT_NE(&object.GetComponentInChildren<SpriteRenderer>()->GetObject(), &object);
}

}  // namespace
}  // namespace leapling
