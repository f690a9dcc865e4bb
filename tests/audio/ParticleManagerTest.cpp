/*
 * Checks that the effects manager spawns the first entry matching a name, ignores an empty or
 * unknown name, and spawns nothing once the player's particle setting is off.
 */
#include "audio/ParticleManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

TEST(ParticleManagerTest, SpawnsTheFirstEffectOfANameOnlyWhileEffectsAreSwitchedOn) {
    auto engine = test::MakeGameEngine();
    test::StartScene(*engine, "shell/Unlisted");
    // Created unbuilt so that the effect list is already filled in when Build runs.
    SceneObject& object = engine->GetWorld().CreateUnbuiltObject("Effects", nullptr);
    ParticleManager& particles = object.AddComponent<ParticleManager>();
    particles.particles = {{"Dust", "gallery/Fountain"}, {"Dust", "gallery/Missing"}};
    engine->GetWorld().Build(object);
    EXPECT_EQ(ParticleManager::instance.Get(), &particles);
    // Counts the spawns so far, not those since the last check, so the final expectation is 1
    // again rather than 0.
    const auto spawned = [&] { return test::EventsOfType(*engine, "particles").size(); };
    particles.InstantiateParticles("", {}, {});
    particles.InstantiateParticles("Smoke", {}, {});
    EXPECT_EQ(spawned(), 0u);
    particles.InstantiateParticles("Dust", {1, 2, 0}, {});  // the first entry of the name
    EXPECT_EQ(spawned(), 1u);
    UserInterface::instance->SetParticles(false);
    particles.InstantiateParticles("Dust", {1, 2, 0}, {});
    EXPECT_EQ(spawned(), 1u);
}

}  // namespace
}  // namespace leapling
