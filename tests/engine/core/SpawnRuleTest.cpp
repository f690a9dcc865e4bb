// The engine's rules for objects spawned at run time: no second copy of a single-instance component, and no chain
// of spawns from start-ups that holds up a frame.

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace leapling {
namespace {

const std::filesystem::path kContent = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "content";

// One per game, like a player or a hub.
class OnlyOne : public Component {
public:
    static void Reflect(TypeBuilder<OnlyOne>& type) { type.SingleInstance(); }
};

// Spawns another of its own prefab (Chain.json) as it starts: a chain with no end.
class Spawner : public Component {
public:
    void OnStart() override {
        Engine& engine = GetEngine();
        engine.Instantiate(engine.GetContent().GetPrefab("Chain"), {}, {});
    }
};

std::vector<std::string> LogsWith(Engine& engine, const std::string& part) {
    std::vector<std::string> lines;
    for (const GameEvent& event : engine.GetEvents().Events()) {
        if (event.type == "log" && event.name.find(part) != std::string::npos) lines.push_back(event.name);
    }
    return lines;
}

class SpawnRuleTest : public ::testing::Test {
protected:
    SpawnRuleTest() {
        engine->GetTypes().Register<OnlyOne>("OnlyOne");
        engine->GetTypes().Register<Spawner>("Spawner");
        engine->GetContent().SetSceneFolder(kContent);
    }

    SceneObject* Spawn(const std::string& prefab) {
        return engine->Instantiate(engine->GetContent().GetPrefab(prefab), {}, {});
    }

    std::unique_ptr<Engine> engine = test::MakeEngine();
};

TEST_F(SpawnRuleTest, ASpawnThatWouldStartASecondSingleInstanceIsRefusedWithAMessage) {
    SceneObject* first = Spawn("SparkWithOnlyOne");
    ASSERT_NE(first, nullptr) << "the first one is the instance";
    engine->RunFrame(1.0 / 60.0);
    const size_t objects = engine->GetWorld().ObjectCount();

    // Nested or on its own, a second one is not made at all.
    for (const char* prefab : {"SparkWithOnlyOne", "OnlyOne"}) {
        SCOPED_TRACE(prefab);
        EXPECT_EQ(Spawn(prefab), nullptr);
        EXPECT_EQ(engine->GetWorld().ObjectCount(), objects);
        const auto refused = LogsWith(*engine, std::string("The prefab '") + prefab + "' was not spawned");
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find("a second OnlyOne"), std::string::npos) << refused[0];
        EXPECT_NE(refused[0].find("while the one on 'SparkWithOnlyOne/Inner' runs"), std::string::npos) << refused[0];
    }
    EXPECT_NE(Spawn("Crate"), nullptr) << "other prefabs still spawn";

    // Once the first is gone, another may start.
    engine->GetWorld().Destroy(*first);
    EXPECT_NE(Spawn("OnlyOne"), nullptr);
}

TEST_F(SpawnRuleTest, AChainOfSpawnsFromStartUpsNeverHoldsUpAFrame) {
    ASSERT_NE(Spawn("Chain"), nullptr);
    for (int frame = 1; frame <= 3; ++frame) {
        engine->RunFrame(1.0 / 60.0);  // returns: the start pass leaves the rest of the chain for the next pass
        // A frame runs a few start passes (its physics steps, its frame update), each of at most 32 rounds.
        EXPECT_LE(engine->GetWorld().ObjectCount(), static_cast<size_t>(1 + frame * 4 * 32));
    }
    EXPECT_EQ(LogsWith(*engine, "Start-ups kept spawning objects that start in turn").size(), 1u) << "said once";
}

}  // namespace
}  // namespace leapling
