// Engine benchmarks: how long a level-sized scene takes to load, and what the frame loop costs per object.
// Everything read is generated into a temporary folder, which is removed again on exit.

#include "BenchTiming.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TileLayer.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace leapling {
namespace {

using Json = nlohmann::json;
using bench::Clock;
using bench::Verdict;

// Writes four prefab files and a Tiled map into a temporary folder, has an engine load that map
// once cold and then fifty times more, and prints the times against an aim. A second measurement
// reads no files: it fills a world with a thousand one-component objects and times its frames,
// once per component type. Terrain is generated before the objects, because they are placed by its
// column heights. One seeded generator is passed through both, so adding or removing a random draw
// changes everything drawn after it.
constexpr int kMapWidth = 200;
constexpr int kMapHeight = 40;
constexpr int kTilePixels = 16;
constexpr int kTileCount = 64;
constexpr int kCoins = 150;
constexpr int kWalkers = 90;
constexpr int kDoors = 48;
constexpr int kSwitches = 12;
constexpr int kMapObjects = kCoins + kWalkers + kDoors + kSwitches;
constexpr int kPlatforms = 25;
// Tiled keeps flip flags in the top bits of a cell's tile number: tile 17 mirrored is stored as
// 0x80000011, or 2147483665. That is above the range of a signed int, so cells are uint32_t
// throughout.
constexpr uint32_t kFlipHorizontally = 0x80000000u;
constexpr int kTimedLoads = 50;

constexpr int kFrameObjects = 1000;
constexpr int kWarmUpFrames = 200;
constexpr int kTimedFrames = 10000;
constexpr double kFrameSeconds = 1.0 / 60.0;

constexpr double kLoadAimMs = 20.0;
constexpr double kFrameAimUs = 50.0;

// The scene's components: between them a field of every kind Tiled properties set.
class BenchPickup : public Component {
public:
    int value = 1;
    std::string label = "coin";

    // The strings are the names the JSON uses, in the prefabs' "fields" and in map overrides such
    // as BenchPickup.value. Renaming one means changing both kinds of generated file too.
    static void Reflect(TypeBuilder<BenchPickup>& type) {
        type.Field("value", &BenchPickup::value).Field("label", &BenchPickup::label);
    }
};

class BenchMover : public Component {
public:
    float speed = 1.0f;
    int direction = 1;
    bool patrol = false;

    static void Reflect(TypeBuilder<BenchMover>& type) {
        type.Field("speed", &BenchMover::speed)
            .Field("direction", &BenchMover::direction)
            .Field("patrol", &BenchMover::patrol);
    }
};

class BenchSpin : public Component {
public:
    float rate = 90.0f;

    static void Reflect(TypeBuilder<BenchSpin>& type) { type.Field("rate", &BenchSpin::rate); }
};

// Filled from two kinds of reference: the Door prefab names its own child Panel, while a switch in
// the map gives the id of a door object. The Switch prefab leaves target out, so its value comes
// from the map alone.
class BenchTrigger : public Component {
public:
    Ref<SceneObject> target;
    float delay = 0.0f;

    static void Reflect(TypeBuilder<BenchTrigger>& type) {
        type.Field("target", &BenchTrigger::target).Field("delay", &BenchTrigger::delay);
    }
};

// The frame loop's own cost: one component keeps the base class's hooks, the other overrides them empty.
class BenchIdle : public Component {};

class BenchEmptyHooks : public Component {
public:
    void OnPhysicsStep() override {}
    void OnFrame() override {}
    void OnLateFrame() override {}
};

// A fresh folder under the system's temporary directory, removed with everything in it when done.
class TempFolder {
public:
    TempFolder() {
        std::random_device entropy;
        // create_directory returns false when the folder already exists, so another number is
        // drawn and two runs at once don't end up sharing one. Other failures throw and end the
        // loop.
        do {
            path_ = std::filesystem::temp_directory_path() / ("leapling_bench_" + std::to_string(entropy()));
        } while (!std::filesystem::create_directory(path_));
    }
    // A copy's destructor would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        // The overload taking an error code reports failure instead of throwing; an exception
        // leaving a destructor would end the program. A folder that can't be removed is left
        // behind without a message.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void WriteJson(const std::filesystem::path& file, const Json& content) {
    std::ofstream out(file, std::ios::binary);
    out << content.dump();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

int Roll(std::mt19937& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

bool Chance(std::mt19937& rng, double probability) { return std::bernoulli_distribution(probability)(rng); }

// Designers type round numbers into Tiled.
double RoundValue(std::mt19937& rng, double low, double high) {
    return std::round(std::uniform_real_distribution<double>(low, high)(rng) * 10.0) / 10.0;
}

Json Property(const std::string& name, const char* type, Json value) {
    return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

Json BoolProperty(const std::string& name, bool value) { return Property(name, "bool", value); }

// The four prefabs the map's objects name; two have children, one an internal reference.
void WritePrefabs(const std::filesystem::path& folder) {
    // The file stems are the class names the map objects carry. "Pickups" here and "Enemy" below
    // have to match the layer and tag in BenchProject, and the child names Sparkle and Panel are
    // repeated in the override paths of ObjectProperties.
    WriteJson(folder / "Coin.json", Json::parse(R"({
        "name": "Coin", "layer": "Pickups",
        "components": [{"type": "BenchPickup", "fields": {"value": 1, "label": "coin"}}],
        "children": [{"name": "Sparkle", "position": [0, 0.5],
                      "components": [{"type": "BenchSpin", "fields": {"rate": 180}}]}]})"));
    WriteJson(folder / "Walker.json", Json::parse(R"({
        "name": "Walker", "tag": "Enemy",
        "components": [{"type": "BenchMover", "fields": {"speed": 1.5, "patrol": true}},
                       {"type": "BenchPickup", "fields": {"value": 5, "label": "walker"}}],
        "children": [{"name": "Eyes", "position": [0.2, 0.3]}, {"name": "Feet", "position": [0, -0.5]}]})"));
    WriteJson(folder / "Door.json", Json::parse(R"({
        "name": "Door",
        "components": [{"type": "BenchTrigger", "fields": {"target": {"ref": "Panel"}, "delay": 0.5}}],
        "children": [{"name": "Panel", "components": [{"type": "BenchMover", "fields": {"speed": 3}}]}]})"));
    WriteJson(folder / "Switch.json", Json::parse(R"({
        "name": "Switch", "components": [{"type": "BenchTrigger", "fields": {"delay": 0}}]})"));
}

struct Terrain {
    std::vector<int> heights;  // ground height per column in tiles from the bottom; 0 is a pit
    std::vector<uint32_t> ground;
    std::vector<uint32_t> decor;
};

// Row 0 is the top of the map, as Tiled stores it. Column 3 of row 2 is cell 403. CellIndex(0,
// kMapHeight) is 8000, one past the last cell, so it serves as the layer size as well.
size_t CellIndex(int column, int row) {
    return static_cast<size_t>(row) * static_cast<size_t>(kMapWidth) + static_cast<size_t>(column);
}

// Rolling ground with pits and floating ledges; grass, signs and buried rocks on a second layer.
Terrain MakeTerrain(std::mt19937& rng) {
    Terrain terrain{std::vector<int>(kMapWidth), std::vector<uint32_t>(CellIndex(0, kMapHeight)),
                    std::vector<uint32_t>(CellIndex(0, kMapHeight))};
    int height = 8;
    for (int column = 0; column < kMapWidth; ++column) {
        // The first eleven columns are never pits, which also guarantees that ObjectLayerJson
        // finds ground to stand on. The inner loop advances the outer column: a gap of 3 at column
        // 50 empties 50 to 52, and 53 gets ground in the same pass.
        if (column > 10 && Chance(rng, 0.05)) {
            for (int gap = Roll(rng, 2, 4); gap > 0 && column < kMapWidth; --gap, ++column) {
                terrain.heights[static_cast<size_t>(column)] = 0;
            }
        }
        // A pit can run off the right edge and leave column at 200, where the writes below would
        // be out of bounds.
        if (column >= kMapWidth) break;
        // Holding the height to 4 to 16 keeps the surface row between 24 and 36: a height of 8
        // puts it at row 32. That leaves room above for the decoration at top - 1 and for the
        // ledges.
        if (Chance(rng, 0.3)) height = std::clamp(height + Roll(rng, -2, 2), 4, 16);
        terrain.heights[static_cast<size_t>(column)] = height;

        const int top = kMapHeight - height;
        terrain.ground[CellIndex(column, top)] = static_cast<uint32_t>(Roll(rng, 1, 4));
        for (int row = top + 1; row < kMapHeight; ++row) {
            terrain.ground[CellIndex(column, row)] = static_cast<uint32_t>(Roll(rng, 9, 12));
            if (Chance(rng, 0.06)) terrain.decor[CellIndex(column, row)] = static_cast<uint32_t>(Roll(rng, 25, 28));
        }
        if (Chance(rng, 0.35)) {
            const uint32_t flip = Chance(rng, 0.5) ? kFlipHorizontally : 0u;
            // These tile numbers, 17 to 24, are ids 16 to 23 in the tileset, since its firstgid is
            // 1; TilesetJson marks just those as not colliding.
            terrain.decor[CellIndex(column, top - 1)] = static_cast<uint32_t>(Roll(rng, 17, 24)) | flip;
        }
    }
    for (int platform = 0; platform < kPlatforms; ++platform) {
        const int length = Roll(rng, 3, 7);
        // The last possible start still fits the ledge: length 7 starts at 193 at most and ends at
        // 199. Rows 8 to 18 lie above every surface row, so ledges never overwrite ground, though
        // they can overlap each other. They don't enter heights, so objects are placed without
        // regard to them.
        const int start = Roll(rng, 0, kMapWidth - length);
        const int row = Roll(rng, 8, 18);
        for (int i = 0; i < length; ++i) {
            const uint32_t gid = i == 0 ? 5u : i == length - 1 ? 7u : 6u;
            terrain.ground[CellIndex(start + i, row)] = gid;
        }
    }
    return terrain;
}

Json TileLayerJson(int id, const char* name, const std::vector<uint32_t>& cells, Json properties) {
    return {{"id", id},
            {"name", name},
            {"type", "tilelayer"},
            {"x", 0},
            {"y", 0},
            {"width", kMapWidth},
            {"height", kMapHeight},
            {"opacity", 1},
            {"visible", true},
            {"data", cells},
            {"properties", std::move(properties)}};
}

// Decoration tiles let bodies through; everything else in the set blocks them.
Json TilesetJson() {
    Json tiles = Json::array();
    for (int id = 16; id < 24; ++id) {
        tiles.push_back({{"id", id}, {"properties", Json::array({BoolProperty("collides", false)})}});
    }
    // The numbers have to agree: 128 pixels at 16 each give 8 columns and 8 rows, the 64 tiles of
    // kTileCount.
    return {{"firstgid", 1},
            {"name", "terrain"},
            {"image", "terrain.png"},
            {"imagewidth", 128},
            {"imageheight", 128},
            {"tilewidth", kTilePixels},
            {"tileheight", kTilePixels},
            {"tilecount", kTileCount},
            {"columns", 8},
            {"margin", 0},
            {"spacing", 0},
            {"properties", Json::array({BoolProperty("collides", true)})},
            {"tiles", std::move(tiles)}};
}

// The values index kClassNames in ObjectLayerJson, so the order of the two must stay the same.
enum class Kind { Coin, Walker, Door, Switch };

// One to three designer overrides per object, as Tiled custom properties.
Json ObjectProperties(Kind kind, std::mt19937& rng, const std::vector<int>& doorIds) {
    Json properties = Json::array();
    auto add = [&](Json property) { properties.push_back(std::move(property)); };
    auto decimal = [&](const char* name, double low, double high) {
        return Property(name, "float", RoundValue(rng, low, high));
    };
    // Override names come in three forms: component and field, a child path before them as in
    // Sparkle/BenchSpin.rate, and a bare field such as direction. Each kind has one override that
    // is certain and others drawn by chance.
    switch (kind) {
        case Kind::Coin:
            add(Property("BenchPickup.value", "int", Roll(rng, 1, 10)));
            if (Chance(rng, 0.5)) add(Property("BenchPickup.label", "string", "gem"));
            if (Chance(rng, 0.3)) add(decimal("Sparkle/BenchSpin.rate", 90, 360));
            break;
        case Kind::Walker:
            add(decimal("BenchMover.speed", 0.5, 4));
            if (Chance(rng, 0.5)) add(Property("direction", "int", Chance(rng, 0.5) ? 1 : -1));
            if (Chance(rng, 0.5)) add(BoolProperty("BenchMover.patrol", Chance(rng, 0.5)));
            break;
        case Kind::Door:
            add(decimal("BenchTrigger.delay", 0, 2));
            if (Chance(rng, 0.3)) add(BoolProperty("BenchTrigger.enabled", false));
            if (Chance(rng, 0.3)) add(decimal("Panel/BenchMover.speed", 1, 6));
            break;
        case Kind::Switch: {
            // Needs at least one door: an empty list would ask Roll for a range from 0 to -1,
            // which the distribution does not allow. kDoors keeps the list at 48 entries.
            const size_t door = static_cast<size_t>(Roll(rng, 0, static_cast<int>(doorIds.size()) - 1));
            add(Property("BenchTrigger.target", "object", doorIds[door]));
            if (Chance(rng, 0.5)) add(decimal("BenchTrigger.delay", 0, 1));
            break;
        }
    }
    return properties;
}

// The objects stand on (or, coins, hover over) the ground; switches are points, doors two tiles high.
Json ObjectLayerJson(std::mt19937& rng, const std::vector<int>& heights) {
    std::vector<Kind> kinds;
    kinds.insert(kinds.end(), kCoins, Kind::Coin);
    kinds.insert(kinds.end(), kWalkers, Kind::Walker);
    kinds.insert(kinds.end(), kDoors, Kind::Door);
    kinds.insert(kinds.end(), kSwitches, Kind::Switch);
    std::shuffle(kinds.begin(), kinds.end(), rng);
    // Door ids are gathered in a pass of their own because a switch may come before the door it
    // targets. An id is the list position plus one, and the main loop below has to use the same
    // rule.
    std::vector<int> doorIds;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i] == Kind::Door) doorIds.push_back(static_cast<int>(i) + 1);
    }
    static constexpr const char* kClassNames[] = {"Coin", "Walker", "Door", "Switch"};

    Json objects = Json::array();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Kind kind = kinds[i];
        int column = 0;
        do {
            column = Roll(rng, 0, kMapWidth - 1);
        } while (heights[static_cast<size_t>(column)] == 0);
        const int tilesHigh = kind == Kind::Door ? 2 : 1;
        const int hover = kind == Kind::Coin ? Roll(rng, 0, 3) : 0;
        // Pixels from the top of the map down to the ground. For a height of 8 it is 512; a door
        // then starts at 480 and is 32 high, and a coin hovering by 2 starts at 464.
        const int surfaceY = (kMapHeight - heights[static_cast<size_t>(column)]) * kTilePixels;
        Json object = {{"id", static_cast<int>(i) + 1},
                       {"name", kind == Kind::Door ? "Door " + std::to_string(i + 1) : ""},
                       {"class", kClassNames[static_cast<int>(kind)]},
                       {"x", column * kTilePixels},
                       {"y", surfaceY - (tilesHigh + hover) * kTilePixels},
                       {"width", kind == Kind::Switch ? 0 : kTilePixels},
                       {"height", kind == Kind::Switch ? 0 : tilesHigh * kTilePixels},
                       {"rotation", kind == Kind::Coin && Chance(rng, 0.1) ? 45 : 0},
                       {"visible", true},
                       {"properties", ObjectProperties(kind, rng, doorIds)}};
        if (kind == Kind::Switch) object["point"] = true;
        objects.push_back(std::move(object));
    }
    return {{"id", 3}, {"name", "Objects"}, {"type", "objectgroup"}, {"draworder", "topdown"},       {"x", 0},
            {"y", 0},  {"opacity", 1},      {"visible", true},       {"objects", std::move(objects)}};
}

// A mirrored tile counts like any other, because its number is still not 0. The vector must not be
// empty, as its size is the divisor.
double FilledShare(const std::vector<uint32_t>& cells) {
    const auto filled = std::count_if(cells.begin(), cells.end(), [](uint32_t gid) { return gid != 0; });
    return 100.0 * static_cast<double>(filled) / static_cast<double>(cells.size());
}

struct GeneratedMap {
    std::filesystem::path file;
    double groundFilled = 0.0;
    double decorFilled = 0.0;
};

GeneratedMap WriteMap(const std::filesystem::path& folder) {
    // A fixed seed repeats the same level on each run with the same standard library. The standard
    // fixes the generator's numbers but not those of the distributions, so figures from different
    // libraries may come from different levels.
    std::mt19937 rng(20240611u);
    const Terrain terrain = MakeTerrain(rng);
    const Json layers =
        Json::array({TileLayerJson(1, "Ground", terrain.ground, Json::array({BoolProperty("collides", true)})),
                     TileLayerJson(2, "Decor", terrain.decor, Json::array({Property("sortingOrder", "int", 1)})),
                     ObjectLayerJson(rng, terrain.heights)});
    const Json map = {{"type", "map"},
                      {"version", "1.10"},
                      {"tiledversion", "1.10.2"},
                      {"orientation", "orthogonal"},
                      {"renderorder", "right-down"},
                      {"infinite", false},
                      {"width", kMapWidth},
                      {"height", kMapHeight},
                      {"tilewidth", kTilePixels},
                      {"tileheight", kTilePixels},
                      {"compressionlevel", -1},
                      {"nextlayerid", 4},
                      {"nextobjectid", kMapObjects + 1},
                      {"tilesets", Json::array({TilesetJson()})},
                      {"layers", layers}};
    GeneratedMap generated{folder / "BenchLevel.tmj", FilledShare(terrain.ground), FilledShare(terrain.decor)};
    WriteJson(generated.file, map);
    return generated;
}

ProjectSettings BenchProject() {
    ProjectSettings project;
    project.layers[8] = "Pickups";
    project.tags.push_back("Enemy");
    return project;
}

EngineSetup BenchSetup(const std::filesystem::path& assetsRoot) {
    EngineSetup setup;
    setup.assetsRoot = assetsRoot;
    setup.project = BenchProject();
    return setup;
}

double MillisecondsSince(Clock::time_point start) { return bench::SecondsSince(start) * 1000.0; }

struct Summary {
    double mean = 0.0;
    double median = 0.0;
    double worst = 0.0;
};

// Works on its own copy, since sorting would change the order of the caller's samples. The list
// must not be empty. For 1, 2, 3 and 10 the mean is 4, the median 2.5 and the worst 10.
Summary Summarise(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    Summary summary;
    for (double sample : samples) summary.mean += sample;
    summary.mean /= static_cast<double>(samples.size());
    const size_t middle = samples.size() / 2;
    summary.median = samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2.0;
    summary.worst = samples.back();
    return summary;
}

void BenchSceneLoad() {
    // Declared before the engine and so destroyed after it: the engine is gone by the time the
    // folder is deleted.
    const TempFolder folder;
    WritePrefabs(folder.Path());
    const GeneratedMap map = WriteMap(folder.Path());
    const std::string mapPath = map.file.string();

    Engine engine(BenchSetup(folder.Path()));
    TypeRegistry& types = engine.GetTypes();
    // Prefabs and map refer to these types by string, so they are registered before the first
    // load, outside the timed part.
    types.Register<BenchPickup>("BenchPickup");
    types.Register<BenchMover>("BenchMover");
    types.Register<BenchSpin>("BenchSpin");
    types.Register<BenchTrigger>("BenchTrigger");

    const Clock::time_point coldStart = Clock::now();
    engine.GetScenes().LoadNow(mapPath);
    const double coldMs = MillisecondsSince(coldStart);

    std::vector<double> warmMs;
    for (int load = 0; load < kTimedLoads; ++load) {
        const Clock::time_point start = Clock::now();
        engine.GetScenes().LoadNow(mapPath);
        warmMs.push_back(MillisecondsSince(start));
    }
    const Summary warm = Summarise(warmMs);
    // Counted after a reload, which has swept away the first load's unseen prefab check copies.
    const size_t sceneObjects = engine.GetWorld().ObjectCount();

    std::printf(
        "Scene load: %dx%d tiles in 2 layers (%.0f%% and %.0f%% filled), %d map objects of 4 prefabs, "
        "%zu scene objects\n",
        kMapWidth, kMapHeight, map.groundFilled, map.decorFilled, kMapObjects, sceneObjects);
    std::printf(
        "  first load (prefab files read and checked)  %6.2f ms                              "
        "aim < %.0f ms: %s\n",
        coldMs, kLoadAimMs, Verdict(coldMs < kLoadAimMs));
    // The verdict takes the slowest reload, not the mean, so a single load of 20 ms or more counts
    // as missed.
    std::printf(
        "  next %d loads (unload included)  mean %6.2f ms, median %6.2f ms, worst %6.2f ms   "
        "aim < %.0f ms: %s\n",
        kTimedLoads, warm.mean, warm.median, warm.worst, kLoadAimMs, Verdict(warm.worst < kLoadAimMs));
}

// Mean cost of one RunFrame with kFrameObjects objects each holding one C.
template <class C>
double FrameMicroseconds(const char* typeName) {
    const TempFolder folder;  // nothing is read; the engine only needs an assets root
    // Each component type gets a new engine, so the objects of one measurement are not in the
    // world of the next.
    Engine engine(BenchSetup(folder.Path()));
    engine.GetTypes().Register<C>(typeName);
    for (int i = 0; i < kFrameObjects; ++i) {
        engine.GetWorld().CreateObject(std::string(typeName) + " " + std::to_string(i)).template AddComponent<C>();
    }
    // Not timed, so one-off work in early frames stays out of the mean.
    for (int frame = 0; frame < kWarmUpFrames; ++frame) engine.RunFrame(kFrameSeconds);

    const Clock::time_point start = Clock::now();
    for (int frame = 0; frame < kTimedFrames; ++frame) engine.RunFrame(kFrameSeconds);
    // Milliseconds to microseconds, then per frame: 400 ms for 10000 frames is 40 µs. The aim of
    // 50 µs allows 500 ms for the whole loop.
    return MillisecondsSince(start) * 1000.0 / kTimedFrames;
}

void PrintFrameFigure(const char* label, double microseconds) {
    std::printf("  %-22s %6.2f µs per frame   aim < %.0f µs: %s\n", label, microseconds, kFrameAimUs,
                Verdict(microseconds < kFrameAimUs));
}

void BenchFrameOverhead() {
    std::printf("Frame overhead: %d objects, RunFrame(1/60 s), mean over %d frames after %d warm-up frames\n",
                kFrameObjects, kTimedFrames, kWarmUpFrames);
    PrintFrameFigure("no hooks overridden", FrameMicroseconds<BenchIdle>("BenchIdle"));
    PrintFrameFigure("empty hooks overridden", FrameMicroseconds<BenchEmptyHooks>("BenchEmptyHooks"));
}

}  // namespace
}  // namespace leapling

// Exit code 1 means an exception, which also skips whatever had not yet been measured. A missed
// aim is printed but does not change the code.
int main() {
    std::printf("Leapling engine benchmarks%s\n", leapling::bench::BuildNote());
    try {
        leapling::BenchSceneLoad();
        leapling::BenchFrameOverhead();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
