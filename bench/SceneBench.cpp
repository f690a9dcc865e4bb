// Shipped-scene benchmark: the jump course played headless with its solution script, as the runner plays it, first
// simulated only and then also drawn offscreen at 1280x720 every frame; and the showcase, the busiest scene, drawn
// for a fixed number of frames; and every shipped level once with its solution. Prints frames per second of
// simulation and of drawing, and the simulation's speed against real time (the aim: 3,000 times on one core).

#include "BenchTiming.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "shell/GameTypes.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace leapling {
namespace {

using bench::Clock;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kAimRealTime = 3000.0;
constexpr int kSimulatedRounds = 100;
constexpr int kDrawnRounds = 2;
constexpr int kShowcaseFrames = 600;

// Frames over wall-clock seconds, and over the processor time the process spent, which a busy machine disturbs less.
struct Figures {
    int64_t frames = 0;
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    double Fps() const { return seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0; }
    double CpuFps() const { return cpuSeconds > 0.0 ? static_cast<double>(frames) / cpuSeconds : 0.0; }
};

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Plays `frames` frames of a scene from its start, fed by the script when there is one, drawing each one when
// `drawn`; only the frames are timed, not the loading.
Figures Play(const std::string& scene, const InputScript* script, int64_t frames, bool drawn) {
    const std::filesystem::path assets = LEAPLING_SOURCE_ASSETS;
    EngineSetup setup;
    setup.assetsRoot = assets;
    setup.project = ProjectSettings::Load(assets / "project.json");
    setup.recordEvents = true;
    // The game's own log lines (saves, the absent game server) are not what is measured here.
    setup.logSink = [](const std::string&) {};
    Engine engine(std::move(setup));
    const GameHooks game = MakeGameHooks();
    game.registerTypes(engine.GetTypes());
    engine.GetScenes().LoadNow(scene);
    std::unique_ptr<RenderDevice> device;
    std::optional<Renderer> renderer;
    if (drawn) {
        device = SdlRenderDevice::CreateOffscreen({1280, 720});
        renderer.emplace(engine, *device);
        engine.SetPresenter(&*renderer);
    }
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds();
    for (int64_t frame = 0; frame < frames; ++frame) {
        if (script != nullptr) script->Feed(frame, engine.GetInput());
        engine.RunFrame(kFrameSeconds);
    }
    return {frames, bench::SecondsSince(start), CpuSeconds() - cpuStart};
}

Figures Rounds(const std::string& scene, const InputScript* script, int64_t frames, bool drawn, int rounds) {
    Figures total;
    for (int round = 0; round < rounds; ++round) {
        const Figures figures = Play(scene, script, frames, drawn);
        total.frames += figures.frames;
        total.seconds += figures.seconds;
        total.cpuSeconds += figures.cpuSeconds;
    }
    return total;
}

int Run() {
    const InputScript script =
        InputScript::Load(std::filesystem::path(LEAPLING_SOURCE_DIR) / "tests/fixtures/courses/JumpCourseRun.txt");
    const int64_t courseFrames = script.Length();
    std::printf("the jump course with its solution script (%lld frames), headless at 60 fps%s\n",
                static_cast<long long>(courseFrames), bench::BuildNote());
    const Figures simulated = Rounds("JumpCourse", &script, courseFrames, false, kSimulatedRounds);
    // The simulation runs on one thread, so its processor time is one core's.
    const double realTime = simulated.CpuFps() * kFrameSeconds;
    std::printf(
        "  simulated: %10.0f frames per second of wall-clock time, %10.0f per second of one core's time,\n"
        "             %7.0fx real time on one core  (aim >= %.0fx: %s)\n",
        simulated.Fps(), simulated.CpuFps(), realTime, kAimRealTime, bench::Verdict(realTime >= kAimRealTime));
    const Figures drawnCourse = Rounds("JumpCourse", &script, courseFrames, true, kDrawnRounds);
    std::printf("  drawn at 1280x720, software renderer: %8.1f frames per second, %8.1f per second of processor time\n",
                drawnCourse.Fps(), drawnCourse.CpuFps());
    const Figures showcase = Rounds("Showcase", nullptr, kShowcaseFrames, true, 1);
    std::printf(
        "the showcase, %d frames drawn at 1280x720, software renderer: %8.1f frames per second, %8.1f per second "
        "of processor time\n",
        kShowcaseFrames, showcase.Fps(), showcase.CpuFps());
    // What the level checks cost as levels are added: every shipped level played once with its solution.
    Figures levels;
    int levelCount = 0;
    const std::filesystem::path solutions = std::filesystem::path(LEAPLING_SOURCE_DIR) / "tests/fixtures/solutions";
    for (const auto& file : std::filesystem::directory_iterator(solutions)) {
        if (file.path().extension() != ".txt") continue;
        const InputScript solution = InputScript::Load(file.path());
        const Figures played = Play(file.path().stem().string(), &solution, solution.Length(), false);
        levels.frames += played.frames;
        levels.seconds += played.seconds;
        levels.cpuSeconds += played.cpuSeconds;
        ++levelCount;
    }
    std::printf(
        "every level's solution (%d levels, %lld frames), simulated: %10.0f frames per second of one core's "
        "time, %7.0fx real time\n",
        levelCount, static_cast<long long>(levels.frames), levels.CpuFps(), levels.CpuFps() * kFrameSeconds);
    return realTime >= kAimRealTime ? 0 : 1;
}

}  // namespace
}  // namespace leapling

int main() { return leapling::bench::RunReportingErrors("leapling_bench_scene", leapling::Run); }
