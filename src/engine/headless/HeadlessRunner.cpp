#include "engine/headless/HeadlessRunner.h"

#include "engine/audio/MixingAudioDevice.h"
#include "engine/audio/SoundFile.h"
#include "engine/content/ContentError.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/LogRelay.h"
#include "engine/headless/RunReport.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <set>

namespace leapling {

int RunHeadless(const HeadlessOptions& options, const GameHooks& game, const std::filesystem::path& assetsRoot,
                const OffscreenDeviceFactory& makeDevice) {
    try {
        std::optional<InputScript> script;
        if (!options.inputFile.empty()) script = InputScript::Load(options.inputFile);
        std::set<int> pads = script ? script->PadsPluggedInFromStart() : std::set<int>{};
        if (options.gamepad) pads.insert(0);
        // The command line wins over the script, the script over the defaults.
        const double fps = options.fps.value_or(script ? script->Fps().value_or(60.0) : 60.0);
        const uint32_t seed = options.seed.value_or(script ? script->Seed().value_or(0) : 0);
        int64_t frames = options.frames.value_or(script ? std::max<int64_t>(script->Length(), 1) : 1);
        if (options.seconds) frames = static_cast<int64_t>(std::ceil(*options.seconds * fps - 1e-9));

        LogRelay relay;
        EngineSetup setup;
        setup.assetsRoot = assetsRoot;
        setup.project = ProjectSettings::Load(assetsRoot / "project.json");
        if (!options.prefsFile.empty()) {
            setup.prefs = std::make_unique<PreferenceStore>(options.prefsFile,
                                                            [&relay](const std::string& line) { relay(line); });
        }
        setup.device = options.device;
        setup.seed = seed;
        setup.recordEvents = true;
        // Without --audio-out the run stays on the silent device, which mixes nothing.
        MixingAudioDevice* mixer = nullptr;
        if (!options.audioOutFile.empty()) {
            setup.openAudio = [&mixer]() -> std::unique_ptr<AudioDevice> {
                auto device = std::make_unique<MixingAudioDevice>();
                mixer = device.get();
                return device;
            };
        }
        Engine engine(std::move(setup));
        relay.Attach(engine);
        // Every state the saved state passes through, in order: a harness that kills the game checks the file
        // against them.
        PreferenceStore& prefs = engine.GetPrefs();
        prefs.SetChangeListener([&engine, &prefs](const std::string&) {
            engine.GetEvents().Record({engine.GetTime().FrameCount(), "save", prefs.ToJsonText(), {}, {}});
        });
        if (game.registerTypes) game.registerTypes(engine.GetTypes());

        Input& input = engine.GetInput();
        for (const int pad : pads) {
            const std::string number = pad == 0 ? "" : " " + std::to_string(pad + 1);
            input.Feed(InputEvent::PadConnected(pad, "Headless Gamepad" + number));
        }
        engine.GetScenes().LoadNow(options.scene);
        // Only the last frame is drawn for a screenshot: drawing changes nothing the game sees.
        std::unique_ptr<RenderDevice> screen;
        std::unique_ptr<Renderer> renderer;
        if (!options.screenshotFile.empty()) {
            if (!makeDevice) throw UsageError("--screenshot needs a drawing back end, and this runner has none");
            screen = makeDevice({options.screenshotWidth, options.screenshotHeight});
            renderer = std::make_unique<Renderer>(engine, *screen);
            // The interface lays itself out and takes pointer input for the screen the picture shows from the start.
            engine.GetUi().SetScreenSize(
                {static_cast<float>(options.screenshotWidth), static_cast<float>(options.screenshotHeight)});
        }
        // A script's events reach the game at the start of their frame, as the window's events do; a recorded
        // frame keeps its own time step.
        bool drewLast = false;
        for (int64_t frame = 0; frame < frames && !engine.QuitRequested(); ++frame) {
            if (script) script->Feed(frame, input);
            const std::optional<double> recordedStep = script ? script->FrameTime(frame) : std::nullopt;
            drewLast = renderer && frame == frames - 1;
            if (drewLast) engine.SetPresenter(renderer.get());
            engine.RunFrame(recordedStep.value_or(1.0 / fps));
        }
        engine.GetStats().Finish();
        if (options.stats) std::cout << engine.GetStats().Report() << std::flush;

        if (screen) {
            // A run the game quit early, or one of no frames, drew nothing: the picture shows the world as it was left.
            if (!drewLast) renderer->Draw(engine.GetWorld());
            screen->SavePng(options.screenshotFile);
        }
        if (mixer != nullptr) SoundFile::WriteWav(options.audioOutFile, mixer->Recording());
        if (!options.reportFile.empty()) {
            std::ofstream out(options.reportFile, std::ios::binary | std::ios::trunc);
            out << WriteRunReport(engine, game.hub ? game.hub() : nullptr, options.tracked);
            if (!out.flush()) throw ContentError(options.reportFile, "", "", "cannot write the report");
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "leapling: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace leapling
