/*
 * Drives turrets and the bullets they fire through whole scenes, stepping frames and then judging
 * the outcome from the logged sound and particle events, the bullets still in the world and the
 * reported state of turret or player. Turrets are adjusted after they are created but before the
 * first frame runs, because an automatic turret already fires in that frame. Tests that let a
 * turret fire register its sounds and effects first. A delay of 100 s is used wherever a single
 * shot must stay the only one.
 */
#include "elements/Bullet.h"
#include "elements/ElementTestScene.h"
#include "elements/Shooting.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/Reported.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace leapling {
namespace {

using test::ElementTestScene;

// A scene whose sound player and effect spawner know the turret's and the bullet's names.
void AddTurretServices(ElementTestScene& scene) {
    // These are the names the tests look up in the event logs, so a renamed sound or effect has to
    // change here and in the counts below.
    scene.AddSoundsAndEffects({"TurretShot", "BulletExplode"},
                              {{"MuzzleFlash", "effects/MuzzleFlash"}, {"BulletBurst", "effects/BulletBurst"}});
}

// The shipped turret (two muzzles, firing along its right axis, the shipped bullet at 10 units per second).
Shooting& AddTurret(ElementTestScene& scene, Vector2 position, float degrees = 0.0f) {
    Engine& engine = scene.GetEngine();
    // The rotation turns the firing direction with the turret: 0 degrees fires towards +x, 90 up
    // and 180 towards -x.
    SceneObject& turret = *engine.Instantiate(engine.GetContent().GetPrefab("elements/Turret"), Vector3{position},
                                              Quaternion::Euler({0.0f, 0.0f, degrees}));
    return *turret.GetComponent<Shooting>();
}

// Looks through root objects only, so a bullet parented to something would not be counted. The
// pointers are good only until a later frame destroys the bullet; a test that keeps one across
// frames holds it in a Ref instead.
std::vector<SceneObject*> Bullets(ElementTestScene& scene) {
    std::vector<SceneObject*> bullets;
    for (SceneObject* object : scene.GetEngine().GetWorld().RootObjects()) {
        if (object->GetComponent<Bullet>() != nullptr) bullets.push_back(object);
    }
    return bullets;
}

// Counts over the whole log, which keeps growing during a scene, so results are running totals and
// not shots per frame.
size_t CountNamed(const std::vector<GameEvent>& events, const std::string& name) {
    size_t count = 0;
    for (const GameEvent& event : events) count += event.name == name;
    return count;
}

TEST(ShootingTest, MuzzlesFireInTurnFromWhereverTheCycleStartsEachBulletFlyingAlongItsMuzzle) {
    // Three muzzles far apart, pointing right, up and left, so no two bullets meet.
    for (const int start : {0, 1, 2}) {
        SCOPED_TRACE("starting at muzzle " + std::to_string(start));
        ElementTestScene scene;
        AddTurretServices(scene);
        World& world = scene.GetEngine().GetWorld();
        SceneObject& object = world.CreateObject("Turret");
        auto& turret = object.AddComponent<Shooting>();
        const Vector2 places[] = {{5.0f, 0.0f}, {0.0f, 5.0f}, {-5.0f, 0.0f}};
        for (int i = 0; i < 3; ++i) {
            SceneObject& muzzle = world.CreateObject("Muzzle" + std::to_string(i), &object.GetTransform());
            muzzle.GetTransform().SetPosition(Vector3{places[i]});
            // Muzzle i is turned by 90 * i degrees, giving right, up and left, which is the order
            // of the expected velocities below.
            muzzle.GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f * static_cast<float>(i)});
            turret.shotPositions.emplace_back(&muzzle);
        }
        turret.bulletPrefab = "elements/Bullet";
        turret.automatic = true;
        turret.delay = 0.1f;
        turret.currentPosition = start;
        turret.particleName = "MuzzleFlash";

        scene.RunFrames(1);  // the first shot, in the first frame
        scene.RunFrames(2);  // its bullet has had its launch
        const std::vector<SceneObject*> first = Bullets(scene);
        ASSERT_EQ(first.size(), 1u);
        const Vector2 velocity = first[0]->GetComponent<Rigidbody2D>()->Velocity();
        // The first bullet must come from the muzzle the cycle starts at, so `start` picks its
        // direction: start 1 expects 10 units per second straight up.
        const Vector2 expected = std::vector<Vector2>{{10.0f, 0.0f}, {0.0f, 10.0f}, {-10.0f, 0.0f}}[start];
        EXPECT_NEAR(velocity.x, expected.x, 1e-4f);
        EXPECT_NEAR(velocity.y, expected.y, 1e-4f);

        scene.RunFrames(30);
        std::vector<GameEvent> flashes;
        for (const GameEvent& event : scene.Events("particles")) {
            if (event.name == "MuzzleFlash") flashes.push_back(event);
        }
        // 33 frames have run by now. With a shot in frame 1 and one every 6 frames after it, shots
        // fall in frames 1, 7, 13, 19, 25 and 31, which makes just six; a longer delay needs more
        // frames above.
        ASSERT_GE(flashes.size(), 6u);
        for (size_t shot = 0; shot < 6; ++shot) {
            // Six shots go round the three muzzles twice, wrapping at the end: from start 2 the
            // order is 2, 0, 1, 2, 0, 1.
            const Vector2 muzzle = places[(static_cast<size_t>(start) + shot) % 3];
            EXPECT_EQ(flashes[shot].position->x, muzzle.x) << "shot " << shot;
            EXPECT_EQ(flashes[shot].position->y, muzzle.y) << "shot " << shot;
        }
        // The 0.1 s reload ends after the frame updates of the 5th frame of 0.02 s; the next shot comes in the
        // frame after.
        EXPECT_EQ(flashes[1].frame - flashes[0].frame, 6);
    }
}

TEST(ShootingTest, AButtonTurretFiresOnAFreshPressWhenReadyAndIgnoresPressesWhileReloading) {
    ElementTestScene scene;
    AddTurretServices(scene);
    Shooting& turret = AddTurret(scene, {0.0f, 0.0f}, 90.0f);
    turret.automatic = false;
    turret.inputName = "Fire";
    // Both turrets write to the same sound log, so a shot from this one would show up in every
    // count below.
    Shooting& idle = AddTurret(scene, {10.0f, 0.0f}, 90.0f);
    idle.automatic = false;
    idle.inputName = "";
    auto shots = [&] { return CountNamed(scene.Events("sound"), "TurretShot"); };
    auto press = [&] {
        // Held for one frame and released for one, so that each call is a fresh press and not a
        // continued hold.
        scene.HoldKey("L", true);
        scene.RunFrames(1);
        scene.HoldKey("L", false);
        scene.RunFrames(1);
    };

    scene.RunFrames(10);
    EXPECT_EQ(shots(), 0u);
    press();
    EXPECT_EQ(shots(), 1u);
    EXPECT_FALSE(test::Reported(turret, "ableToShoot").get<bool>());
    press();  // during the 0.8 s reload
    // 50 frames are 1 s, longer than the 0.8 s reload, so a remembered press would have fired by
    // the time of the check.
    scene.RunFrames(50);
    EXPECT_EQ(shots(), 1u) << "not queued for when the reload ends";
    EXPECT_TRUE(test::Reported(turret, "ableToShoot").get<bool>());
    press();
    EXPECT_EQ(shots(), 2u);
    EXPECT_EQ(turret.currentPosition, 0) << "two shots: both muzzles, and round again";
    EXPECT_EQ(CountNamed(scene.Events("sound"), "TurretShot"), 2u) << "the turret without a button never fires";
}

struct BurstCase {
    const char* name;
    // What stands 5 units right of a turret at the origin that fires once, to the right.
    std::function<void(ElementTestScene&)> target;
    // Also the number of bullets expected in flight after three frames, since each of them bursts
    // once.
    size_t bursts;
};

TEST(ShootingTest, ABulletBurstsOnceOnItsFirstSolidContactWithAWallThePlayerOrAnotherBullet) {
    const BurstCase cases[] = {
        {"a wall",
         [](ElementTestScene& scene) {
             // Centred at 5.5 and 1 wide, so the face the bullet meets is at x = 5.
             scene.AddBlock("Wall", {5.5f, 0.0f}, {1.0f, 4.0f});
         },
         1},
        {"the player", [](ElementTestScene& scene) { scene.AddPlayer(test::PlayerSetup().At(5.5f, 0.0f)); }, 1},
        {"another bullet, from a turret facing this one",
         [](ElementTestScene& scene) {
             // Two bullets of equal speed starting from turrets 10 apart meet about half way, near
             // x = 5, and each leaves its own burst.
             AddTurret(scene, {10.0f, 0.0f}, 180.0f).delay = 100.0f;
         },
         2},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        ElementTestScene scene;
        AddTurretServices(scene);
        AddTurret(scene, {0.0f, 0.0f}).delay = 100.0f;
        c.target(scene);
        scene.RunFrames(3);
        ASSERT_EQ(Bullets(scene).size(), c.bursts);
        // 60 frames are 1.2 s, in which a bullet covers 12 units, well beyond the target 5 units
        // away.
        scene.RunFrames(60);

        EXPECT_TRUE(Bullets(scene).empty());
        EXPECT_EQ(CountNamed(scene.Events("sound"), "BulletExplode"), c.bursts);
        std::vector<GameEvent> bursts;
        for (const GameEvent& event : scene.Events("particles")) {
            if (event.name == "BulletBurst") bursts.push_back(event);
        }
        ASSERT_EQ(bursts.size(), c.bursts);
        // Where the bullet touched, in the play plane.
        EXPECT_GT(bursts[0].position->x, 4.0f);
        EXPECT_LT(bursts[0].position->x, 6.0f);
        EXPECT_EQ(bursts[0].position->z, 0.0f);
    }
}

TEST(ShootingTest, ABulletKillsThePlayerItHits) {
    ElementTestScene scene;
    AddTurretServices(scene);
    AddTurret(scene, {0.0f, 0.0f}).delay = 100.0f;
    PlayerMovement& player = scene.AddPlayer(test::PlayerSetup().At(5.5f, 0.0f));
    player.respawnTime = 5.0f;  // dying for the rest of the test
    scene.RunFrames(60);
    EXPECT_TRUE(Bullets(scene).empty());
    EXPECT_TRUE(test::Reported(player, "respawning").get<bool>());
    EXPECT_FALSE(player.allowedToMove);
}

TEST(ShootingTest, ABulletThatNeverHitsIsGoneFifteenSecondsAfterItAppears) {
    ElementTestScene scene;
    AddTurretServices(scene);
    AddTurret(scene, {0.0f, 0.0f}, 90.0f).delay = 100.0f;
    scene.RunFrames(1);
    ASSERT_EQ(Bullets(scene).size(), 1u);
    // The Ref turns false when the bullet is destroyed, which is what ends the loop below.
    const Ref<SceneObject> bullet = Bullets(scene)[0];
    const double shotAt = scene.GetEngine().GetTime().GameTime();

    while (bullet) scene.RunFrames(1);
    const double lived = scene.GetEngine().GetTime().GameTime() - shotAt;
    // The time is read only between frames, so the result can be off by one 0.02 s step; the extra
    // 0.001 absorbs rounding.
    EXPECT_NEAR(lived, 15.0, 0.021) << "within the frame that reaches 15 s";
    EXPECT_EQ(CountNamed(scene.Events("sound"), "BulletExplode"), 0u) << "it vanishes without a burst";
}

TEST(ShootingTest, ATurretWithoutMuzzlesOrBulletStopsTheSceneWithAMessage) {
    const std::pair<std::function<void(Shooting&)>, const char*> cases[] = {
        {[](Shooting& turret) { turret.shotPositions.clear(); }, "Shooting.shotPositions"},
        {[](Shooting& turret) { turret.currentPosition = 2; }, "Shooting.currentPosition"},
        {[](Shooting& turret) { turret.bulletPrefab.clear(); }, "Shooting.bulletPrefab"},
    };
    for (const auto& [spoil, field] : cases) {
        SCOPED_TRACE(field);
        ElementTestScene scene;
        // The turret is spoiled after it is created, which works because its fields are checked
        // only when the next frame runs. With two muzzles the valid positions are 0 and 1, so 2 is
        // the first one out of range.
        spoil(AddTurret(scene, {0.0f, 0.0f}));
        const std::string error = scene.ContentErrorOfNextFrame();
        EXPECT_NE(error.find(field), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace leapling
