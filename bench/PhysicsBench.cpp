// Physics benchmarks: the cost of a physics step with 200 dynamic bodies on a 400 x 60 tile level, once they have
// settled and while all of them are kept moving, and how many ray casts a second the level answers.
// The level is generated in code: ground of varying height, floating platforms, walls and pillars.

#include "BenchTiming.h"
#include "engine/content/TileLayer.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TilemapCollider2D.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <random>
#include <vector>

namespace leapling {
namespace {

using bench::Clock;
using bench::SecondsSince;
using bench::Verdict;

// Builds one tile level with 200 bodies in a single engine and takes three measurements on it:
// steps after the bodies have had time to settle, steps while all are pushed sideways, and ray
// casts. They share that world, so the order matters: the settled figure has to come before the
// walking run disturbs the bodies. The physics world is stepped directly, not through engine
// frames, so no frame-loop cost enters the figures. One generator seeded in main supplies the
// level, the body positions and the rays, in that order.
constexpr int kLevelWidth = 400;
constexpr int kLevelHeight = 60;
constexpr int kBodies = 200;
constexpr int kSettleSteps = 1500;
constexpr int kTimedSteps = 2000;
constexpr int kRays = 1000000;
constexpr float kRayLength = 8.0f;
constexpr double kStepAimUs = 200.0;
constexpr double kRaysAimPerSecond = 2.0e6;

// Solid cells, top row first as Tiled stores them.
std::vector<uint32_t> GenerateLevel(std::mt19937& random) {
    std::vector<uint32_t> gids(static_cast<size_t>(kLevelWidth) * kLevelHeight, 0);
    // Takes rows counted from the bottom and flips them to the top-first storage: column 3 of the
    // lowest row becomes index 59 * 400 + 3 = 23603. Cells outside the level are ignored.
    auto set = [&](int column, int rowFromBottom) {
        if (column < 0 || column >= kLevelWidth || rowFromBottom < 0 || rowFromBottom >= kLevelHeight) return;
        gids[static_cast<size_t>(kLevelHeight - 1 - rowFromBottom) * kLevelWidth + static_cast<size_t>(column)] = 1;
    };
    std::uniform_int_distribution<int> groundStep(-1, 1);
    int ground = 4;
    for (int column = 0; column < kLevelWidth; ++column) {
        // The ground changes by at most one tile every six columns and stays 2 to 8 high, so it
        // has no holes and ends below the lowest platform row, 12.
        if (column % 6 == 0) ground = std::clamp(ground + groundStep(random), 2, 8);
        for (int row = 0; row < ground; ++row) set(column, row);
    }
    std::uniform_int_distribution<int> platformRow(12, 45);
    std::uniform_int_distribution<int> platformLength(3, 9);
    // Starts are 7 apart and lengths reach 9, so neighbours that draw the same row can join. The
    // last start is column 383, which keeps platforms clear of the right wall.
    for (int column = 5; column < kLevelWidth - 10; column += 7) {
        const int row = platformRow(random);
        for (int i = platformLength(random); i > 0; --i) set(column + i, row);
    }
    for (int row = 0; row < kLevelHeight; ++row) {  // outer walls
        set(0, row);
        set(kLevelWidth - 1, row);
    }
    for (int column = 40; column < kLevelWidth; column += 40) {  // pillars
        for (int row = 0; row < 20; ++row) set(column, row);
    }
    return gids;
}

void BuildScene(Engine& engine, std::mt19937& random) {
    World& world = engine.GetWorld();
    SceneObject& level = world.CreateObject("Level");
    auto& layer = level.AddComponent<TileLayer>();
    layer.collides = true;
    layer.SetTiles(kLevelWidth, kLevelHeight, {1.0f, 1.0f}, GenerateLevel(random), {});
    level.AddComponent<TilemapCollider2D>();

    std::uniform_real_distribution<float> x(2.0f, static_cast<float>(kLevelWidth) - 2.0f);
    std::uniform_real_distribution<float> y(20.0f, static_cast<float>(kLevelHeight) - 2.0f);
    for (int i = 0; i < kBodies; ++i) {
        SceneObject& object = world.CreateObject("Body");
        object.GetTransform().SetPosition({x(random), y(random), 0.0f});
        if (i % 2 == 0) {
            object.AddComponent<BoxCollider2D>().size = {0.8f, 0.8f};
        } else {
            object.AddComponent<CircleCollider2D>().radius = 0.4f;
        }
        // Indices divisible by 4 are even, so this picks only boxes: 50 of the 100 have their
        // rotation frozen.
        object.AddComponent<Rigidbody2D>().freezeRotation = i % 4 == 0;  // like characters
    }
}

int Sleeping(Engine& engine) {
    int sleeping = 0;
    for (const Rigidbody2D* body : engine.GetWorld().FindObjectsOfType<Rigidbody2D>()) sleeping += body->IsSleeping();
    return sleeping;
}

// Mean microseconds per physics step; `drive`, when set, runs before each step like the game's movement code.
template <class Drive>
double StepMicroseconds(Engine& engine, Drive drive) {
    PhysicsWorld& physics = engine.GetPhysics();
    const Clock::time_point start = Clock::now();
    for (int step = 0; step < kTimedSteps; ++step) {
        // The drive call is inside the timed loop, so the walking figure includes its 200
        // SetVelocity calls per step.
        drive(step);
        physics.Step();
    }
    return SecondsSince(start) * 1e6 / kTimedSteps;
}

void BenchSteps(Engine& engine) {
    PhysicsWorld& physics = engine.GetPhysics();
    // Untimed, so that the bodies can fall from their starting heights before the settled figure
    // is taken.
    for (int step = 0; step < kSettleSteps; ++step) physics.Step();
    std::printf("Physics step: %d dynamic bodies (boxes and circles) on a %dx%d tile level, mean over %d steps\n",
                kBodies, kLevelWidth, kLevelHeight, kTimedSteps);

    const int asleep = Sleeping(engine);
    const double settled = StepMicroseconds(engine, [](int) {});
    std::printf("  settled (%3d of %d asleep)          %7.1f µs per step   aim < %.0f µs: %s\n", asleep, kBodies,
                settled, kStepAimUs, Verdict(settled < kStepAimUs));

    // Every body walks back and forth, as characters do, so none sleeps and all keep their contacts busy.
    const std::vector<Rigidbody2D*> bodies = engine.GetWorld().FindObjectsOfType<Rigidbody2D>();
    const double moving = StepMicroseconds(engine, [&](int step) {
        // Integer division switches direction every 50 steps: 0 to 49 go right, 50 to 99 left. The
        // vertical velocity is passed back unchanged, so falling goes on as before.
        const float direction = (step / 50) % 2 == 0 ? 1.0f : -1.0f;
        for (Rigidbody2D* body : bodies) body->SetVelocity({3.0f * direction, body->Velocity().y});
    });
    // The worst case, for comparison: the aim is for a settled level, where most bodies rest.
    std::printf("  all walking (%3d of %d asleep)      %7.1f µs per step   (worst case, no aim: mostly Box2D)\n",
                Sleeping(engine), kBodies, moving);
}

void BenchRays(Engine& engine, std::mt19937& random) {
    struct Ray {
        Vector2 origin;
        Vector2 direction;
    };
    std::uniform_real_distribution<float> x(0.0f, static_cast<float>(kLevelWidth));
    std::uniform_real_distribution<float> y(0.0f, static_cast<float>(kLevelHeight));
    std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
    // The rays are made before the clock starts, so the random draws and the sine and cosine are
    // not measured.
    std::vector<Ray> rays(kRays);
    for (Ray& ray : rays) {
        const float angle = turn(random);
        ray = {{x(random), y(random)}, {std::cos(angle), std::sin(angle)}};
    }
    PhysicsWorld& physics = engine.GetPhysics();
    int hits = 0;
    const Clock::time_point start = Clock::now();
    // Counting the hits gives each result a use, so the casts can't be optimised away.
    for (const Ray& ray : rays) hits += physics.Raycast(ray.origin, ray.direction, kRayLength).has_value();
    const double perSecond = kRays / SecondsSince(start);
    std::printf("Ray casts: %d rays of %.0f units from random points in random directions, first hit (%d%% hit)\n",
                kRays, kRayLength, hits * 100 / kRays);
    // Here more is better, so the comparison is > where the step figures use <. Two million a
    // second means the million rays take less than half a second.
    std::printf("  %.2f million rays per second                         aim > %.0f million: %s\n", perSecond / 1e6,
                kRaysAimPerSecond / 1e6, Verdict(perSecond > kRaysAimPerSecond));
}

}  // namespace
}  // namespace leapling

int main() {
    std::printf("Leapling physics benchmarks%s\n", leapling::bench::BuildNote());
    try {
        leapling::EngineSetup setup;
        // Log lines go to stderr, which keeps the figures on stdout free of them.
        setup.logSink = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
        leapling::Engine engine(std::move(setup));
        std::mt19937 random(7);
        leapling::BuildScene(engine, random);
        leapling::BenchSteps(engine);
        leapling::BenchRays(engine, random);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        // An exception leads here; a missed aim is printed and the exit code stays 0.
        return 1;
    }
    return 0;
}
