/*
 * Checks that a project can list pairs of layers that ignore each other, and that the running
 * physics obeys the list. The first test writes project JSON to a temporary file and loads it
 * back, for a good list and for malformed ones. The second sets a pair in code, builds an engine
 * from that project and drops a box through one layer onto another. A probe on the box records its
 * callbacks in the event log, which the test then searches.
 */
#include "engine/content/ContentError.h"
#include "engine/physics/PhysicsProbe.h"
#include "engine/physics/PhysicsWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace leapling {
namespace {

namespace fs = std::filesystem;
using test::AddBox;
using test::StepPhysics;

ProjectSettings LoadProject(const std::string& json) {
    const fs::path file = fs::temp_directory_path() / ("leapling-layers-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so the file is flushed and closed at the end of this line, before
    // Load opens it.
    std::ofstream(file) << json;
    // A destructor does the removal so that the file also goes away when Load throws.
    struct Remove {
        fs::path path;
        ~Remove() { fs::remove(path); }
    } cleanup{file};
    return ProjectSettings::Load(file);
}

TEST(LayerCollisionTest, ProjectListsTheLayerPairsThatPassThroughEachOther) {
    const ProjectSettings project = LoadProject(R"({
        "layerCollisions": {"ignore": [["Player", "Water"], ["Water", "Water"]]},
        "layers": ["Default", "Ground", "Player", "Water"]
    })");
    // Layers are numbered by their place in the list, so Player is 2 and Water is 3. A pair listed
    // once holds in both orders.
    EXPECT_FALSE(project.LayersCollide(2, 3));
    EXPECT_FALSE(project.LayersCollide(3, 2));
    EXPECT_FALSE(project.LayersCollide(3, 3));
    EXPECT_TRUE(project.LayersCollide(2, 1));
    EXPECT_TRUE(project.LayersCollide(2, 2));
    EXPECT_TRUE(project.LayersCollide(0, 31));

    const std::pair<const char*, const char*> broken[] = {
        {R"({"layers": ["Default", "Player"], "layerCollisions": {"ignore": [["Player", "Lava"]]}})",
         "unknown layer \"Lava\""},
        {R"({"layerCollisions": {"ignore": [["Default"]]}})", "each ignored pair is [layer, layer]"},
        {R"({"layerCollisions": {"collide": []}})", "unknown key \"collide\""},
        {R"({"layerCollisions": [["Default", "Default"]]})", "expected an object"},
    };
    for (const auto& [json, problem] : broken) {
        try {
            LoadProject(json);
            ADD_FAILURE() << "accepted " << json;
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(problem));
            EXPECT_THAT(error.what(), ::testing::HasSubstr("layerCollisions"));
        }
    }
}

TEST(LayerCollisionTest, IgnoredLayersNeitherCollideNorOverlap) {
    ProjectSettings project = test::TestProject();
    project.layers = {"Default", "Ground", "Player", "Water"};
    // The engine gets its own copy of the project, so the pair must be set before the engine is
    // made.
    project.SetLayersCollide(2, 3, false);
    auto engine = test::MakePhysicsEngine(project);
    // A player falls through a water floor onto solid ground below; a water trigger on its way says nothing.
    AddBox(*engine, "WaterFloor", test::Box().At(0, 2).Size(4, 1).Static()).SetLayer(3);
    AddBox(*engine, "Pool", test::Box().At(0, 0.5f).Size(4, 1).Static().Trigger()).SetLayer(3);
    AddBox(*engine, "Floor", test::Box().At(0, -2).Size(4, 1).Static()).SetLayer(1);
    SceneObject& player = AddBox(*engine, "Player", test::Box().At(0, 4).Gravity(1.0f));
    player.SetLayer(2);
    player.AddComponent<test::PhysicsProbe>();
    // 150 steps of 0.02 s are 3 s. The floor's top is at y = -1.5, so the 1 unit high player comes
    // to rest at -1.
    StepPhysics(*engine, 150);
    EXPECT_NEAR(player.GetTransform().Position().y, -1.0f, 0.02f);
    EXPECT_THAT(test::Calls(*engine), ::testing::Contains("Player.ContactBegin(Floor)"));
    for (const std::string& call : test::Calls(*engine)) {
        EXPECT_EQ(call.find("Water"), std::string::npos) << call;
        EXPECT_EQ(call.find("Pool"), std::string::npos) << call;
    }
    // Moving the player to another layer at run time lets the water hold it.
    player.SetLayer(0);
    player.GetComponent<Rigidbody2D>()->SetPosition({0, 4});
    StepPhysics(*engine, 150);
    EXPECT_NEAR(player.GetTransform().Position().y, 3.0f, 0.02f);
}

}  // namespace
}  // namespace leapling
