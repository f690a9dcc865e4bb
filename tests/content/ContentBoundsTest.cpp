// Content numbers that size a picture, a buffer or a loop are held to bounds where the engine reads them: a camera
// size of 0.05 (every picture blown up to gigabytes), a particle burst of a million, a font a hundred thousand pixels
// high. Past a bound the load stops with a message naming the file, the object and the field, wherever the number is
// written: a prefab, a Tiled property, an animation key, a map, the project settings.

#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "support/GameTestEngine.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace leapling {
namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Writes one out-of-range number at a time into otherwise small, plain content and checks the text
// of the ContentError that loading it throws. A case goes through a file in a temporary folder, or
// through JSON text handed straight to the parser, and its loading call runs inside ErrorOf, which
// turns the exception into a string. ExpectNames then looks for the file, object, field and
// problem in that string; the project settings cases make similar checks themselves, without an
// object. Engines come from MakeEngine, which leaves the bootstrap prefabs out.
std::unique_ptr<Engine> MakeEngine() {
    test::GameEngineOptions options;
    options.bootstrapPrefabs = false;
    return test::MakeGameEngine(std::move(options));
}

// The message of the content error `load` throws, or a failure when it throws none.
template <class Load>
std::string ErrorOf(Load load) {
    // Only ContentError is caught, so an exception of another type leaves the helper and fails the
    // test. The text is copied into the returned string because what() points into an exception
    // that is gone once the handler ends.
    try {
        load();
    } catch (const ContentError& error) {
        return error.what();
    }
    // ADD_FAILURE lets the function go on to return a value, which FAIL cannot do in a non-void
    // function. The empty string then fails the caller's checks as well.
    ADD_FAILURE() << "loaded without an error";
    return {};
}

// The file must open the message, while the other three parts may stand anywhere and in any order.
// The quotes around the field pin its whole name, but the object is matched only as far as it is
// given, so a longer name with the same beginning passes too.
void ExpectNames(const std::string& message, const std::filesystem::path& file, const std::string& object,
                 const std::string& field, const std::string& problem) {
    EXPECT_THAT(message, StartsWith(file.generic_string() + ": "));
    EXPECT_THAT(message, HasSubstr("object " + object));
    EXPECT_THAT(message, HasSubstr("field '" + field + "'"));
    EXPECT_THAT(message, HasSubstr(problem));
}

TEST(ContentBoundsTest, AComponentNumberPastItsBoundStopsThePrefabNamingFileObjectAndField) {
    const struct {
        const char* component;
        const char* field;
        // Spliced into the prefab unquoted, so [0, 1080] arrives as an array and 1e-45 as a
        // number: positive, so a check for above zero alone would let it through.
        const char* value;  // JSON
        // Holds the bounds and the printed form of the number (1e9 comes back as 1000000000), so
        // changing a bound in the engine means changing its rows here.
        const char* problem;
    } cases[] = {
        {"Camera", "orthographicSize", "0.05", "must be from 1 to 1000, got 0.05"},
        {"Camera", "orthographicSize", "-1", "must be from 1 to 1000, got -1"},
        {"Camera", "orthographicSize", "1e-45", "must be from 1 to 1000, got 1e-45"},
        {"Camera", "orthographicSize", "1e30", "must be from 1 to 1000, got 1e+30"},
        {"CameraBehaviour", "defaultSize", "0.05", "must be from 4 to 1000, got 0.05"},
        {"ParticleEmitter", "burstCount", "1000000", "must be from 0 to 1000, got 1000000"},
        {"ParticleEmitter", "rateOverTime", "1e9", "must be from 0 to 1000, got 1000000000"},
        {"ParticleEmitter", "lifetime", "100000", "must be from 0 to 60, got 100000"},
        {"ParticleEmitter", "startSize", "-1", "must be from 0 to 100, got -1"},
        {"ParticleEmitter", "endSize", "10000", "must be from 0 to 100, got 10000"},
        {"Text", "fontSize", "0", "must be from 1 to 500, got 0"},
        {"Text", "fontSize", "100000", "must be from 1 to 500, got 100000"},
        {"Light2D", "radius", "100000", "must be from 0 to 100, got 100000"},
        {"Canvas", "referenceResolution", "[0, 1080]", "must be from 16 to 16384 on x, got 0"},
        {"Canvas", "referenceResolution", "[1920, 1e9]", "must be from 16 to 16384 on y, got 1000000000"},
    };
    const test::TempFolder work("content-bounds");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.field + " = " + c.value);
        // Each case reuses the prefab name Sized, so a new engine keeps an earlier case's content
        // out of this one.
        auto engine = MakeEngine();
        const std::filesystem::path file = work / "Sized.json";
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // GetPrefab reads it. A font size of 0 gives {"type": "Text", "fields": {"fontSize": 0}}
        // on the child Part, which the message must name by its path, Sized/Part.
        std::ofstream(file) << R"({"name": "Sized", "children": [{"name": "Part", "components": [{"type": ")"
                            << c.component << R"(", "fields": {")" << c.field << "\": " << c.value << "}}]}]}";
        engine->GetContent().SetSceneFolder(work.Path());
        const std::string message = ErrorOf([&] { engine->GetContent().GetPrefab("Sized"); });
        ExpectNames(message, file, "Sized/Part", std::string(c.component) + "." + c.field, c.problem);
    }
}

// The same bound holds for the number written as a Tiled property and as an animation key.
TEST(ContentBoundsTest, ABoundHoldsForATiledPropertyAndAnAnimationKeyToo) {
    const test::TempFolder work("content-bounds-map");
    auto engine = MakeEngine();
    const std::filesystem::path map = work / "Zoomed.tmj";
    const Json camera = {
        {"id", 1},
        {"name", "View"},
        {"type", "title/TitleCamera"},
        {"x", 0},
        {"y", 0},
        {"point", true},
        {"properties", Json::array({{{"name", "Camera.orthographicSize"}, {"type", "float"}, {"value", 0.05}}})}};
    std::ofstream(map)
        << Json{{"type", "map"},
                {"orientation", "orthogonal"},
                {"infinite", false},
                {"width", 4},
                {"height", 4},
                {"tilewidth", 16},
                {"tileheight", 16},
                {"tilesets", Json::array()},
                {"layers",
                 Json::array({{{"name", "Objects"}, {"type", "objectgroup"}, {"objects", Json::array({camera})}}})}}
               .dump();
    ExpectNames(ErrorOf([&] { engine->GetScenes().LoadNow(map.string()); }), map, "'View' #1",
                "Camera.orthographicSize", "must be from 1 to 1000, got 0.05");

    // The first key, 5, is within the bounds and the second is not, so checking only the first key
    // of a track would miss it.
    const std::string zoom = R"({"clips": [{"name": "Zoom", "length": 1, "tracks": [{"property":
        "Camera.orthographicSize", "keys": [{"time": 0, "value": 5}, {"time": 1, "value": 0.05}]}]}]})";
    // No Zoom.json is written: the text is parsed directly and the name serves to label the
    // message.
    ExpectNames(ErrorOf([&] { AnimatorController::Parse(zoom, "Zoom.json", engine->GetTypes()); }), "Zoom.json",
                "clip 'Zoom'", "Camera.orthographicSize", "must be from 1 to 1000, got 0.05");
}

// Tile sizes in a map and the project's scales size every tile and picture, and the light map.
TEST(ContentBoundsTest, MapTileSizesAndProjectScalesPastTheirBoundsNameTheirFileAndField) {
    const test::TempFolder work("content-bounds-files");
    auto engine = MakeEngine();
    const std::filesystem::path map = work / "Giant.tmj";
    // Only tilewidth is out of range; the other sizes are ordinary, so the error can come from
    // that field alone.
    std::ofstream(map) << R"({"type": "map", "orientation": "orthogonal", "infinite": false, "width": 4, "height": 4,
                             "tilewidth": 100000, "tileheight": 16, "tilesets": [], "layers": []})";
    ExpectNames(ErrorOf([&] { engine->GetScenes().LoadNow(map.string()); }), map, "map", "tilewidth",
                "expected a whole number from 1 to 4096, got number 100000");

    const std::filesystem::path assets = LEAPLING_SOURCE_ASSETS;
    std::ifstream in(assets / "project.json");
    // The shipped settings are the base, so each case differs from a full project file in one key.
    const Json shipped = Json::parse(in);
    const struct {
        const char* key;
        Json value;
        const char* field;
        const char* problem;
    } cases[] = {
        {"pixelsPerUnit", 0.001, "pixelsPerUnit", "expected a number from 1 to 4096, got number 0.001"},
        {"referenceResolution", Json::array({1e300, 1080}), "referenceResolution",
         "expected a number from 16 to 16384, got number 1e+300"},
        {"qualityPresets", Json::array({{{"name", "Huge"}, {"lightMapScale", 1000}}}), "qualityPresets.lightMapScale",
         "expected a number from 0.01 to 1, got number 1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh copy for each case, or the bad value of one would still be there in the next and
        // could be reported first.
        Json project = shipped;
        project[c.key] = c.value;
        const std::filesystem::path file = work / "project.json";
        std::ofstream(file) << project.dump();
        const std::string message = ErrorOf([&] { ProjectSettings::Load(file); });
        EXPECT_THAT(message, StartsWith(file.generic_string() + ": "));
        EXPECT_THAT(message, HasSubstr("field '" + std::string(c.field) + "'"));
        EXPECT_THAT(message, HasSubstr(c.problem));
    }
}

}  // namespace
}  // namespace leapling
