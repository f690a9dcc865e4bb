/*
 * Runs a small particle effect from a fixture prefab frame by frame and checks how many particles
 * live, how they move and when the effect ends. The helpers build a seeded engine and place the
 * effect in it, and each test then advances time only through RunFrame. Because the burst comes
 * out on creation, seed and position must be set before the effect exists, while changes made
 * later affect only what is emitted afterwards.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/content/ContentLibrary.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace leapling {
namespace {

// A frame time that adds up exactly in binary, so counts land on exact frames.
constexpr double kFrame = 1.0 / 32.0;

// Seeds before returning, so that the burst, which appears as soon as the effect is created,
// already draws from the chosen sequence.
std::unique_ptr<Engine> MakeEngine(uint32_t seed = 0) {
    test::TestEngineOptions options;
    options.assetsRoot = std::filesystem::path(__FILE__).parent_path() / "fixtures";
    auto engine = test::MakeEngine(std::move(options));
    engine->GetRandom().Seed(seed);
    return engine;
}

// The fixture prefab "Sparks": a burst of 4, then 10 a second for 1 s, each living 0.5 s.
ParticleEmitter& Sparks(Engine& engine, Vector3 position = {}) {
    SceneObject& effect = *engine.Instantiate(engine.GetContent().GetPrefab("Sparks"), position, Quaternion());
    return *effect.GetComponent<ParticleEmitter>();
}

TEST(ParticleEmitterTest, BurstThenRateThenLifetimeThenTheEffectRemovesItself) {
    auto engine = MakeEngine();
    ParticleEmitter& emitter = Sparks(*engine);
    // Turns false once the object is destroyed. The plain `emitter` reference gives no such sign
    // and must not be used after that.
    const Ref<SceneObject> effect = &emitter.GetObject();
    EXPECT_EQ(emitter.Particles().size(), 4u) << "the burst comes out on creation";
    // 10 a second is 0.3125 a frame: one at frames 4, 7, 10, 13, 16, 20, ... The burst dies at 0.5 s (frame 16).
    auto runTo = [&, frame = 0](int last) mutable {
        // The counter lives in the lambda between calls, so the argument is a total: runTo(16)
        // after runTo(15) runs one frame.
        while (frame < last) {
            engine->RunFrame(kFrame);
            ++frame;
        }
    };
    runTo(15);
    EXPECT_EQ(emitter.Particles().size(), 4u + 4u);
    runTo(16);
    EXPECT_EQ(emitter.Particles().size(), 5u);
    // Ten have come out by now, and a life is 16 frames, so those of frames 20, 23, 26, 29 and 32
    // remain. The last of them dies at frame 48.
    runTo(32);
    EXPECT_FALSE(emitter.IsPlaying()) << "the duration is over";
    EXPECT_EQ(emitter.Particles().size(), 5u) << "the last half second's particles live on";
    runTo(47);
    ASSERT_TRUE(effect);
    runTo(48);
    EXPECT_FALSE(effect) << "once the last particle is gone the effect object is destroyed";
    ASSERT_EQ(engine->GetEvents().Events().front().type, "particles");
    EXPECT_EQ(engine->GetEvents().Events().front().name, "Sparks");
}

TEST(ParticleEmitterTest, ParticlesFlyWithinTheSpreadAroundUpAndFall) {
    auto engine = MakeEngine();
    ParticleEmitter& emitter = Sparks(*engine, {2, 3, 0});
    emitter.GetTransform().SetEulerAngles({0, 0, -90});  // up now points along +x
    // The creation burst left before the turn, so a second one is emitted. Its four particles are
    // the last in the list.
    emitter.Play();
    const size_t first = emitter.Particles().size() - 4;
    engine->RunFrame(kFrame);
    for (size_t i = first; i < emitter.Particles().size(); ++i) {
        const ParticleEmitter::Particle& particle = emitter.Particles()[i];
        const float angle = std::atan2(particle.velocity.y, particle.velocity.x) * 180.0f / 3.14159265f;
        EXPECT_LE(std::fabs(angle), 15.0f + 0.5f) << "30 degrees of spread about +x";
        EXPECT_GT(particle.position.x, 2.0f);
    }
    const float before = emitter.Particles()[first].velocity.y;
    engine->RunFrame(kFrame);
    // Gravity takes 10 / 32 = 0.3125 from the upward speed in one frame. The index still names the
    // same particle, as none reaches its 0.5 s within two frames.
    EXPECT_NEAR(emitter.Particles()[first].velocity.y, before - 10.0f * static_cast<float>(kFrame), 1e-4f);
    EXPECT_LT(emitter.SizeOf(emitter.Particles()[first]), emitter.startSize);
}

TEST(ParticleEmitterTest, TheSameSeedRepeatsTheEffectExactly) {
    auto run = [](uint32_t seed) {
        auto engine = MakeEngine(seed);
        ParticleEmitter& emitter = Sparks(*engine);
        // Twenty frames outlast the burst, so the state compared comes from particles emitted at
        // the steady rate.
        for (int frame = 0; frame < 20; ++frame) engine->RunFrame(kFrame);
        std::vector<float> state;
        for (const auto& particle : emitter.Particles()) {
            state.insert(state.end(), {particle.position.x, particle.position.y, particle.velocity.x});
        }
        return state;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST(ParticleEmitterTest, LoopingEffectsKeepEmittingAndStay) {
    auto engine = MakeEngine();
    ParticleEmitter& emitter = Sparks(*engine);
    emitter.loop = true;
    const Ref<SceneObject> effect = &emitter.GetObject();
    // This is 6.25 s, just after the seventh round began at frame 192. A burst repeated on each
    // round would still be alive and make the count nine.
    for (int frame = 0; frame < 200; ++frame) engine->RunFrame(kFrame);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(emitter.IsPlaying());
    EXPECT_EQ(emitter.Particles().size(), 5u) << "10 a second living 0.5 s";
}

}  // namespace
}  // namespace leapling
