// Drawing benchmark: frames per second of a busy scene (2,000 sprites, 32 point lights and a global light,
// 100 text labels) drawn at 1280x720 with SDL's software renderer, offscreen, at each quality preset.

#include "BenchTiming.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/SdlRenderDevice.h"

#include <cstdio>
#include <random>
#include <string>

namespace leapling {
namespace {

using bench::Clock;

constexpr int kSprites = 2000;
constexpr int kLights = 32;
constexpr int kLabels = 100;
constexpr int kWarmUpFrames = 20;
constexpr int kTimedFrames = 300;
constexpr int kAimPreset = 2;
constexpr double kAimFps = 240.0;

void BuildScene(Engine& engine) {
    World& world = engine.GetWorld();
    SceneObject& eye = world.CreateObject("Camera");
    eye.AddComponent<Camera>().orthographicSize = 11.25f;  // 32 screen pixels per unit: sprites drawn at 2x
    // The fixed seed repeats the same layout from run to run, so two figures compare the same
    // picture. An extra draw from it moves everything placed afterwards.
    std::mt19937 random(7);
    // The view is 1280 / 32 = 40 units wide and 720 / 32 = 22.5 high, so these ranges fill nearly
    // all of it and keep every centre inside.
    std::uniform_real_distribution<float> x(-20.0f, 20.0f);
    std::uniform_real_distribution<float> y(-11.0f, 11.0f);
    const char* pictures[] = {"gallery/hero", "gallery/coin#0", "gallery/coin#Spin2", "gallery/spark"};
    for (int i = 0; i < kSprites; ++i) {
        SceneObject& object = world.CreateObject("Sprite");
        object.GetTransform().SetPosition({x(random), y(random), 0.0f});
        auto& sprite = object.AddComponent<SpriteRenderer>();
        // Picture, flip and order cycle with periods 4, 3 and 5, so the mix repeats only after 60
        // sprites.
        sprite.sprite = Sprite(pictures[i % 4]);
        sprite.flipX = i % 3 == 0;
        sprite.sortingOrder = i % 5;
    }
    world.CreateObject("Sun").AddComponent<Light2D>().global = true;
    world.FindObject("Sun")->GetComponent<Light2D>()->intensity = 0.4f;
    for (int i = 0; i < kLights; ++i) {
        SceneObject& object = world.CreateObject("Light");
        object.GetTransform().SetPosition({x(random), y(random), 0.0f});
        auto& light = object.AddComponent<Light2D>();
        // Red alternates between 0.5 and 1.0 while blue steps through 1.0, 0.5 and 0.0, giving six
        // colours: light 5 gets 1.0, 0.6, 0.0.
        light.color = {0.5f + 0.5f * static_cast<float>(i % 2), 0.6f, 1.0f - 0.5f * static_cast<float>(i % 3), 1.0f};
        light.radius = 3.0f;
    }
}

// Draws the world as it stands, without running engine frames, so the content stays the same and
// no simulation is timed. The labels go straight to the device after the scene, and presenting
// counts towards the frame's time.
double MeasureFps(Engine& engine, Renderer& renderer, RenderDevice& device, const std::filesystem::path& font) {
    auto frame = [&] {
        renderer.Draw(engine.GetWorld());
        for (int i = 0; i < kLabels; ++i) {
            // A grid of 10 by 10: label 99 starts at 20 + 9 * 124 = 1136 across and 20 + 9 * 68 =
            // 632 down, still inside the picture.
            const int column = i % 10;
            const int row = i / 10;
            device.DrawText({font,
                             18,
                             "Label " + std::to_string(i),
                             {static_cast<float>(20 + column * 124), static_cast<float>(20 + row * 68)},
                             {1.0f, 1.0f, 1.0f, 1.0f}});
        }
        device.Present();
    };
    // Untimed, so that one-off work in the first frames after a change of preset stays out of the
    // figure.
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    const auto start = Clock::now();
    for (int i = 0; i < kTimedFrames; ++i) frame();
    const double seconds = bench::SecondsSince(start);
    return kTimedFrames / seconds;
}

int Run() {
    const std::filesystem::path assets = LEAPLING_SOURCE_ASSETS;
    EngineSetup setup;
    setup.assetsRoot = assets;
    setup.project = ProjectSettings::Load(assets / "project.json");
    Engine engine(std::move(setup));
    BuildScene(engine);
    auto device = SdlRenderDevice::CreateOffscreen({1280, 720});
    // Built on both the engine and the device, so it is declared after them and destroyed before
    // them.
    Renderer renderer(engine, *device);
    std::printf("drawing %d sprites, %d lights and %d text labels at 1280x720, software renderer\n", kSprites,
                kLights + 1, kLabels);
    bool aimMet = true;
    const auto& presets = engine.GetProject().qualityPresets;
    for (size_t level = 0; level < presets.size(); ++level) {
        engine.GetGraphics().SetQualityLevel(static_cast<int>(level));
        const PixelSize map = renderer.LightMapSize({1280, 720});
        const double fps = MeasureFps(engine, renderer, *device, assets / "fonts/DejaVuSans.ttf");
        // Presets other than kAimPreset count as held whatever their speed, so a slow one is
        // printed but cannot change the exit code.
        const bool held = static_cast<int>(level) != kAimPreset || fps >= kAimFps;
        aimMet = aimMet && held;
        const char* verdict = static_cast<int>(level) != kAimPreset ? ""
            : held                                                  ? "  (aim >= 240: met)"
                                                                    : "  (aim: MISSED)";
        std::printf("  preset %zu %-9s light map %4dx%-4d %8.1f fps%s\n", level, presets[level].name.c_str(), map.w,
                    map.h, fps, verdict);
    }
    return aimMet ? 0 : 1;
}

}  // namespace
}  // namespace leapling

int main() { return leapling::bench::RunReportingErrors("leapling_bench_render", leapling::Run); }
