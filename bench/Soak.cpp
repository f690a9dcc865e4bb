// Soak: hours of simulated play, headless and as fast as the machine goes. Seeded random input (keys, gamepads
// plugged in and out, sticks, buttons, the mouse and touches) plays over every scene in assets/scenes (each one
// in a first round, then at random), with a scene load every few simulated minutes. It prints the resident memory at
// every simulated hour; the aim is hour 10 within 2 MB of hour 1. It also compares the resident memory at the end
// with the one once the first round has loaded every scene (and so every asset): growth beyond kEndGrowthMarginMb
// fails the run (in the optimised build; the address sanitizer holds on to freed memory for a while, so there it
// is only printed), as do a content error, a crash or (in the sanitizer build) a leak.
//
//     leapling_soak [--hours H | --minutes M] [--seed K]

#include "engine/content/ContentError.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputNames.h"
#include "shell/GameTypes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace leapling {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kFramesPerMinute = int64_t{60} * 60;
// What the end may hold above the first round's end: the allocator's and (in the sanitizer build) the
// sanitizer's own bookkeeping move by a few megabytes; anything kept per frame grows far past it (a line a
// frame is about 3.5 MB per simulated 10 minutes).
constexpr double kEndGrowthMarginMb = 8.0;
#ifdef __SANITIZE_ADDRESS__
constexpr bool kResidentMemoryMeansWhatIsKept = false;
#else
constexpr bool kResidentMemoryMeansWhatIsKept = true;
#endif

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Random but repeatable play: what a restless player with a keyboard, two gamepads, a mouse and a touch screen
// might do in one frame.
class RandomPlayer {
public:
    explicit RandomPlayer(uint32_t seed) : rng_(seed) {
        for (const char* name : {"Left", "Right", "Up", "Down", "Space", "A", "D", "W", "S", "J", "K", "L", "Z", "X",
                                 "C", "Left Shift", "Escape", "Return", "Tab"}) {
            if (const std::optional<int> key = InputNames::KeyFromName(name)) keys_.push_back(*key);
        }
    }

    void Play(Input& input) {
        if (Chance(0.08)) input.Feed(InputEvent::Key(Pick(keys_), Chance(0.5)));
        if (Chance(0.002)) {
            const int pad = Between(0, 1);
            input.Feed(Chance(0.5) ? InputEvent::PadConnected(pad, "Soak Gamepad " + std::to_string(pad + 1))
                                   : InputEvent::PadDisconnected(pad));
        }
        if (Chance(0.05)) input.Feed(InputEvent::PadButtonChange(Between(0, 1), Between(0, 13), Chance(0.5)));
        if (Chance(0.05)) {
            const auto axis = static_cast<PadAxis>(Between(0, kPadAxisCount - 1));
            input.Feed(InputEvent::PadAxisMove(Between(0, 1), axis, Uniform(-1.0f, 1.0f)));
        }
        if (Chance(0.02)) input.Feed(InputEvent::MouseMove({Uniform(-0.1f, 1.1f), Uniform(-0.1f, 1.1f)}));
        if (Chance(0.01)) input.Feed(InputEvent::MouseButton(Between(0, 2), Chance(0.5)));
        if (Chance(0.02)) {
            static constexpr InputEventType kPhases[] = {InputEventType::TouchDown, InputEventType::TouchMoved,
                                                         InputEventType::TouchUp};
            input.Feed(InputEvent::Touch(kPhases[Between(0, 2)], Between(1, 3), {Uniform(0, 1), Uniform(0, 1)}));
        }
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng_); }
    template <class T>
    const T& Pick(const std::vector<T>& from) {
        return from[static_cast<size_t>(Between(0, static_cast<int>(from.size()) - 1))];
    }

private:
    std::mt19937 rng_;
    std::vector<int> keys_;
};

int Soak(int64_t frames, uint32_t seed) {
    const std::filesystem::path assets = LEAPLING_SOURCE_ASSETS;
    std::vector<std::string> scenes;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "scenes")) {
        if (entry.path().extension() == ".tmj") scenes.push_back(entry.path().stem().string());
    }
    std::sort(scenes.begin(), scenes.end());

    int64_t logLines = 0;
    EngineSetup setup;
    setup.assetsRoot = assets;
    setup.project = ProjectSettings::Load(assets / "project.json");
    setup.seed = seed;
    setup.logSink = [&logLines](const std::string&) { ++logLines; };
    Engine engine(std::move(setup));
    RegisterGameTypes(engine.GetTypes());
    RandomPlayer player(seed);

    std::printf("soak: %lld frames (%.2f simulated hours) over %zu scenes, seed %u\n", static_cast<long long>(frames),
                static_cast<double>(frames) / (60.0 * kFramesPerMinute), scenes.size(), seed);
    const auto started = std::chrono::steady_clock::now();
    std::vector<double> hourly;
    int64_t nextLoad = 0;
    // The first round visits every scene in turn, in the first half of the run at most; then scenes come at
    // random, every 20 seconds to 3 minutes.
    const int64_t firstRoundStay = std::max<int64_t>(
        1, std::min<int64_t>(2 * kFramesPerMinute, frames / (2 * static_cast<int64_t>(scenes.size()))));
    int loads = 0;
    double afterFirstRound = -1.0;
    for (int64_t frame = 0; frame < frames; ++frame) {
        if (frame == nextLoad) {
            const bool firstRound = loads < static_cast<int>(scenes.size());
            if (!firstRound && afterFirstRound < 0.0) afterFirstRound = ResidentMegabytes();
            const std::string& scene = firstRound ? scenes[static_cast<size_t>(loads)] : player.Pick(scenes);
            try {
                engine.GetScenes().LoadNow(scene);
            } catch (const ContentError& error) {
                std::printf("soak: scene %s does not load: %s\n", scene.c_str(), error.what());
                return 1;
            }
            ++loads;
            nextLoad = frame + (firstRound ? firstRoundStay : player.Between(20 * 60, 180 * 60));
        }
        player.Play(engine.GetInput());
        engine.RunFrame(kFrame);
        if ((frame + 1) % (60 * kFramesPerMinute) == 0) {
            hourly.push_back(ResidentMegabytes());
            std::printf("  hour %zu: resident %.1f MB\n", hourly.size(), hourly.back());
            std::fflush(stdout);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "soak: %d scene loads, %lld log lines, %.1f s of real time (%.0f frames a second), resident %.1f MB "
        "at the end\n",
        loads, static_cast<long long>(logLines), seconds, static_cast<double>(frames) / seconds, ResidentMegabytes());
    if (afterFirstRound >= 0.0) {
        const double growth = ResidentMegabytes() - afterFirstRound;
        const bool kept = growth <= kEndGrowthMarginMb;
        std::printf("soak: resident %.1f MB once every scene was loaded, %+.2f MB since (margin %.0f MB) %s\n",
                    afterFirstRound, growth, kEndGrowthMarginMb,
                    !kResidentMemoryMeansWhatIsKept ? "not checked under the address sanitizer"
                        : kept                      ? "ok"
                                                    : "MISSED");
        if (kResidentMemoryMeansWhatIsKept && !kept) return 1;
    }
    if (hourly.size() >= 10) {
        const double growth = hourly[9] - hourly[0];
        std::printf("soak: hour 10 - hour 1 = %+.2f MB (aim: within 2 MB) %s\n", growth,
                    std::abs(growth) <= 2.0 ? "ok" : "MISSED");
        if (std::abs(growth) > 2.0) return 1;
    }
    return 0;
}

}  // namespace
}  // namespace leapling

int main(int argc, char** argv) {
    int64_t frames = int64_t{10} * 60 * leapling::kFramesPerMinute;
    uint32_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const double value = std::atof(argv[i + 1]);
        if (option == "--hours") {
            frames = static_cast<int64_t>(value * 60.0 * leapling::kFramesPerMinute);
        } else if (option == "--minutes") {
            frames = static_cast<int64_t>(value * leapling::kFramesPerMinute);
        } else if (option == "--seed") {
            seed = static_cast<uint32_t>(value);
        } else {
            std::fprintf(stderr, "usage: leapling_soak [--hours H | --minutes M] [--seed K]\n");
            return 2;
        }
    }
    if (argc % 2 == 0 || frames <= 0) {
        std::fprintf(stderr, "usage: leapling_soak [--hours H | --minutes M] [--seed K]\n");
        return 2;
    }
    return leapling::Soak(frames, seed);
}
