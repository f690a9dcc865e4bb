// Map loading against the number of objects: a map of 5,000, 20,000 and 50,000 coins (the shipped `elements/Coin`
// prefab, in a grid), written to a temporary folder and loaded as the game loads a scene. Prints the load time and
// the time per object for each; the aim is a time per object that does not grow with the map (a load linear in the
// number of objects), held when the largest map's time per object is within twice the smallest's.

#include "BenchTiming.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "shell/GameTypes.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace leapling {
namespace {

using bench::Clock;
using Json = nlohmann::json;

constexpr int kCounts[] = {5000, 20000, 50000};
constexpr double kAimGrowth = 2.0;

// A map 400 tiles wide with `coins` coins in rows of 200, one tile apart, above an empty floor.
std::filesystem::path WriteMap(const std::filesystem::path& folder, int coins) {
    Json objects = Json::array();
    for (int i = 0; i < coins; ++i) {
        objects.push_back({{"id", i + 1},
                           {"name", ""},
                           {"type", "elements/Coin"},
                           {"point", true},
                           {"x", 8 + 32 * (i % 200)},
                           {"y", 8 + 16 * (i / 200)},
                           {"width", 0},
                           {"height", 0},
                           {"rotation", 0},
                           {"visible", true}});
    }
    const int height = coins / 200 + 2;
    const Json map = {
        {"type", "map"},
        {"orientation", "orthogonal"},
        {"infinite", false},
        {"width", 400},
        {"height", height},
        {"tilewidth", 16},
        {"tileheight", 16},
        {"tilesets", Json::array()},
        {"layers",
         Json::array(
             {{{"id", 1}, {"name", "Coins"}, {"type", "objectgroup"}, {"objects", objects}, {"x", 0}, {"y", 0}}})}};
    std::filesystem::path file = folder / ("Coins" + std::to_string(coins) + ".tmj");
    std::ofstream(file) << map.dump();
    return file;
}

// Seconds to load the map into a fresh engine, the bootstrap prefabs included.
double LoadSeconds(const std::filesystem::path& map) {
    const std::filesystem::path assets = LEAPLING_SOURCE_ASSETS;
    EngineSetup setup;
    setup.assetsRoot = assets;
    setup.project = ProjectSettings::Load(assets / "project.json");
    setup.logSink = [](const std::string&) {};
    Engine engine(std::move(setup));
    MakeGameHooks().registerTypes(engine.GetTypes());
    const Clock::time_point start = Clock::now();
    engine.GetScenes().LoadNow(map.string());
    return bench::SecondsSince(start);
}

int Run() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("leapling-map-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::printf("map load time by number of coins%s\n", bench::BuildNote());
    std::printf("%8s %10s %14s\n", "coins", "seconds", "us per coin");
    double first = 0.0;
    double last = 0.0;
    for (const int coins : kCounts) {
        const double seconds = LoadSeconds(WriteMap(folder, coins));
        last = seconds * 1e6 / coins;
        if (first == 0.0) first = last;
        std::printf("%8d %10.3f %14.2f\n", coins, seconds, last);
    }
    std::filesystem::remove_all(folder);
    const double growth = last / first;
    std::printf("time per coin, 50k against 5k: %.2f times (aim: at most %.1f, linear) %s\n", growth, kAimGrowth,
                bench::Verdict(growth <= kAimGrowth));
    return 0;
}

}  // namespace
}  // namespace leapling

int main() { return leapling::bench::RunReportingErrors("leapling_bench_map_load", leapling::Run); }
