// The Tiled project designers open the scenes with: generated from the game's types and prefabs, committed, and
// every property of every shipped scene is one its object's class offers.

#include "engine/reflect/TypeRegistry.h"
#include "support/GameTestEngine.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace leapling {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Must stay above kProject, which is built from it: constants in one file are initialised in the
// order they are written.
const fs::path kAssets = LEAPLING_SOURCE_ASSETS;
const fs::path kProject = kAssets / "Leapling.tiled-project";

// A missing or malformed file makes the parser throw, which fails the calling test instead of
// handing it an empty value.
Json ReadJson(const fs::path& file) {
    Json json;
    std::ifstream(file) >> json;
    return json;
}

// Runs the real game executable as a separate process that writes the project into a temporary
// folder, then compares the two files as text, so a difference in formatting or order counts as
// well.
TEST(TiledProjectTest, TheCommittedProjectIsTheOneTheGameWrites) {
    const test::TempFolder work("tiled-project");
    const fs::path written = work / "Leapling.tiled-project";
    const std::string command = std::string(LEAPLING_EXECUTABLE) + " --tiled-project " + written.string();
    const int status = std::system(command.c_str());
    // The exit code means something only if the process ended normally, so WIFEXITED is asked
    // first. Stopping here keeps a failed run from being reported as an outdated project.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    EXPECT_EQ(test::ReadFile(written), test::ReadFile(kProject))
        << "assets/Leapling.tiled-project is out of date: build/dev/leapling --tiled-project "
           "assets/Leapling.tiled-project";
}

TEST(TiledProjectTest, EveryPropertyOfEveryShippedSceneIsAMemberOfItsObjectsClass) {
    std::map<std::string, std::set<std::string>> classes;
    const Json project = ReadJson(kProject);
    for (const Json& type : project["propertyTypes"]) {
        // Indexing the map creates the entry, so a class without members is still known when
        // scenes ask for it.
        std::set<std::string>& members = classes[type["name"].get<std::string>()];
        for (const Json& member : type["members"]) members.insert(member["name"].get<std::string>());
    }
    ASSERT_TRUE(classes.contains("elements/Coin"));
    ASSERT_TRUE(classes.contains("Player"));
    const auto engine = test::MakeGameEngine({.prefs = nullptr, .bootstrapPrefabs = false});
    const TypeRegistry& types = engine->GetTypes();
    // A list field takes one property per item ("hearts[0]"): its length is the scene's, so the project leaves it
    // to the registry.
    auto isListField = [&types](const std::string& qualified) {
        // Splits a name such as "a/Type.hearts" into the type "Type" and the field "hearts". The
        // dot is searched for after the last slash, so dots in the path part do not matter. A name
        // with no dot has no type to look up and gives false.
        const size_t slash = qualified.rfind('/');
        const size_t from = slash == std::string::npos ? 0 : slash + 1;
        const size_t dot = qualified.find('.', from);
        const TypeInfo* type = dot == std::string::npos ? nullptr : types.Find(qualified.substr(from, dot - from));
        return type != nullptr && type->FindField(qualified.substr(dot + 1)) != nullptr;
    };
    auto offered = [&](const std::set<std::string>& members, const std::string& property) {
        // Cuts off an item index: "hearts[0]" becomes "hearts", and a name without a bracket stays
        // whole.
        const std::string base = property.substr(0, property.find('['));
        for (const std::string& member : members) {
            const std::string memberBase = member.substr(0, member.find('['));
            const bool qualified = member == property || memberBase == base;
            // A property may leave out its component's name: "speed" is accepted if some member
            // ends in ".speed". Once it contains a dot it has to match in full.
            const bool plain = base.find('.') == std::string::npos && memberBase.ends_with("." + base);
            if (qualified || plain) return true;
        }
        // The registry is asked only for properties that carry an index; a plain unknown name is
        // refused here.
        return base != property && isListField(base);
    };
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kAssets / "scenes")) {
        if (entry.path().extension() != ".tmj") continue;
        const Json scene = ReadJson(entry.path());
        for (const Json& layer : scene["layers"]) {
            if (layer.value("type", "") != "objectgroup") continue;
            for (const Json& object : layer["objects"]) {
                const std::string className = object.value("class", object.value("type", ""));
                if (className.empty() || !object.contains("properties")) continue;
                SCOPED_TRACE(entry.path().filename().string() + " object " + object.value("name", "") + " (" +
                             className + ")");
                // Has to stop the test, because indexing the map with an unknown class below would
                // quietly add an empty one.
                ASSERT_TRUE(classes.contains(className)) << "a class the project has";
                for (const Json& property : object["properties"]) {
                    const std::string name = property["name"].get<std::string>();
                    // These three are accepted on an object of any class and are not counted as
                    // checked.
                    if (name == "tag" || name == "layer" || name == "active") continue;
                    EXPECT_TRUE(offered(classes[className], name)) << name;
                    ++checked;
                }
            }
        }
    }
    // Guards against loops that found no scenes or properties and so had nothing to fail on.
    EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace leapling
