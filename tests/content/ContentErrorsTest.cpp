// Problems found once objects are made, when they start or when they are spawned, name the file to mend: the prefab
// an object is made of (a component it needs), the map that placed it (a value it was given or left without), and
// project.json for a bootstrap prefab it lists that does not exist.

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "support/GameTestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace leapling {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::filesystem::path kOrigin = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "content/origin";
const std::filesystem::path kAssets = LEAPLING_SOURCE_ASSETS;

TEST(ContentErrorsTest, AProblemFoundOnceTheGameRunsNamesTheFileItComesFrom) {
    const struct {
        const char* name;
        std::function<void(Engine&)> run;
        std::filesystem::path file;  // the message starts with it
        const char* rest;            // and goes on with this
    } cases[] = {
        {"a component the prefab lacks",
         [](Engine& engine) { engine.GetScenes().LoadNow((kOrigin / "Swimmer.tmj").string()); },
         kOrigin / "NeedsBody.json",
         ": object Swimmer: ReactToWater needs a Rigidbody2D on its own object (placed as 'Swimmer' #1 in "},
        {"a value the map left out",
         [](Engine& engine) { engine.GetScenes().LoadNow((kOrigin / "LonePad.tmj").string()); },
         kOrigin / "LonePad.tmj",
         ": object 'PadA' #1: field 'TeleportPad.destination': the pad leads nowhere (its prefab is "},
        {"a prefab the map names that does not exist",
         [](Engine& engine) { engine.GetScenes().LoadNow((kOrigin / "NoBullet.tmj").string()); },
         kOrigin / "NoBullet.tmj",
         ": object 'Turret' #1: field 'Shooting.bulletPrefab': unknown prefab 'NoSuchBullet'"},
        {"a prefab spawned while the game runs",
         [](Engine& engine) {
             engine.GetScenes().LoadNow((kOrigin / "Empty.tmj").string());
             engine.Instantiate(engine.GetContent().GetPrefab("NeedsBody"), {}, Quaternion::Identity());
         },
         kOrigin / "NeedsBody.json", ": object NeedsBody: ReactToWater needs a Rigidbody2D on its own object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameEngineOptions options;
        options.bootstrapPrefabs = false;
        auto engine = test::MakeGameEngine(std::move(options));
        try {
            c.run(*engine);
            engine->RunFrame(1.0 / 60.0);
            ADD_FAILURE() << "ran without an error";
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), StartsWith(c.file.generic_string() + c.rest));
        }
    }
}

TEST(ContentErrorsTest, ABootstrapPrefabThatDoesNotExistIsAnErrorOfProjectJson) {
    auto engine =
        test::MakeGameEngine({}, [](EngineSetup& setup) { setup.project.bootstrapPrefabs.push_back("NoSuchPrefab"); });
    try {
        engine->GetScenes().LoadNow((kOrigin / "Empty.tmj").string());
        ADD_FAILURE() << "loaded without an error";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(),
                    StartsWith((kAssets / "project.json").generic_string() + ": field 'bootstrapPrefabs["));
        EXPECT_THAT(error.what(), HasSubstr("unknown prefab 'NoSuchPrefab'"));
    }
}

}  // namespace
}  // namespace leapling
