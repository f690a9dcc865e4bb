#include "engine/sdl/SdlApp.h"

#include "engine/content/ContentError.h"
#include "engine/content/LiveReload.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/LogRelay.h"
#include "engine/input/InputRecorder.h"
#include "engine/openal/OpenAlDevice.h"
#include "engine/platform/CrashReporter.h"
#include "engine/save/SaveFolderLock.h"
#include "engine/sdl/SdlInputTranslator.h"
#include "engine/sdl/SdlWindowDisplay.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <iostream>
#include <memory>
#include <optional>

namespace leapling {
namespace {

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

std::filesystem::path DefaultPrefsFile() {
    char* folder = SDL_GetPrefPath("Leapling", "Leapling");
    if (folder == nullptr) return "prefs.json";
    std::filesystem::path file = std::filesystem::path(folder) / "prefs.json";
    SDL_free(folder);
    return file;
}

std::string SystemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string language = "en";
    if (locales != nullptr && locales[0].language != nullptr && std::string(locales[0].language) == "pt") {
        language = "pt";
    }
    SDL_free(locales);
    return language;
}

}  // namespace

int RunSdlApp(const SdlAppOptions& options, const GameHooks& game) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "leapling: cannot open a window: " << SDL_GetError() << '\n';
        return 1;
    }
    int exitCode = 0;
    try {
        LogRelay relay;
        // The saved state comes first: a second game on the same data folder is refused before a window opens.
        const std::filesystem::path prefsFile =
            options.prefsFile.empty() ? DefaultPrefsFile() : std::filesystem::path(options.prefsFile);
        auto prefs = std::make_unique<PreferenceStore>(prefsFile, [&relay](const std::string& line) { relay(line); });
        std::unique_ptr<SDL_Window, SdlDeleter> window(SDL_CreateWindow(
            "Leapling", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_RESIZABLE));
        if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        std::unique_ptr<SDL_Renderer, SdlDeleter> renderer(
            SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!renderer) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());

        // Buttons by position (SDL's A is south), also on pads that print A on the east button.
        SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            relay(std::string("gamepads cannot be used: ") + SDL_GetError());
        }
        EngineSetup setup;
        setup.assetsRoot = options.assetsRoot;
        setup.project = ProjectSettings::Load(options.assetsRoot / "project.json");
        setup.prefs = std::move(prefs);
        // What else the game keeps lives beside the saved state.
        setup.dataFolder = prefsFile.parent_path().empty() ? std::filesystem::path(".") : prefsFile.parent_path();
        setup.http.loopbackOnly = false;
        const CrashReporter crashReporter(setup.dataFolder, setup.project.name,
                                          [&relay](const std::string& line) { relay(line); });
        setup.device.language = SystemLanguage();
        const uint32_t seed = static_cast<uint32_t>(SDL_GetPerformanceCounter());
        setup.seed = seed;
        // Without a sound output the game runs silent (one log line says so).
        setup.openAudio = OpenAlDevice::Open;
        // Outlives the engine, whose input it listens to.
        std::optional<InputRecorder> recorder;
        if (!options.recordFile.empty()) {
            recorder.emplace(options.recordFile, seed, [&relay](const std::string& line) { relay(line); });
        }
        Engine engine(std::move(setup));
        if (recorder) engine.GetInput().AddListener(&*recorder);
        relay.Attach(engine);
        if (game.registerTypes) game.registerTypes(engine.GetTypes());
        if (options.frameRate) engine.GetGraphics().FixFrameRate(*options.frameRate);
        if (options.quality) engine.GetGraphics().FixQualityLevel(*options.quality);
        SdlWindowDisplay display(engine, window.get(), renderer.get());

        const std::string scene = options.scene.empty() ? engine.GetProject().startScene : options.scene;
        if (scene.empty()) throw ContentError("assets/project.json: no \"startScene\" and no --scene given");
        engine.GetScenes().LoadNow(scene);
        // Saving the scene's map, tilesets, prefabs or animators reloads it in the running game.
        LiveReload liveReload(engine, game.reloadKeepsTag, game.checkScene);

        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        SdlInputTranslator translator;
        while (!engine.QuitRequested()) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) engine.RequestQuit();
                display.HandleEvent(event);
                translator.Translate(event, engine.GetInput());
            }
            const std::optional<double> paced = display.PaceFrame();
            const Uint64 now = SDL_GetPerformanceCounter();
            const double delta = paced.value_or(static_cast<double>(now - last) / frequency);
            engine.RunFrame(delta);
            translator.Vibrate(engine.GetInput());
            last = now;
            liveReload.Update(delta);
            display.SetNotice(liveReload.Notice());
            // The game hides the pointer in levels and shows it in menus.
            const int pointer = engine.GetUi().PointerVisible() ? SDL_ENABLE : SDL_DISABLE;
            if (SDL_ShowCursor(SDL_QUERY) != pointer) SDL_ShowCursor(pointer);
        }
        engine.GetStats().Finish();
        if (options.stats) std::cout << engine.GetStats().Report() << std::flush;
    } catch (const SaveFolderBusy& busy) {
        // Started from a desktop menu, nobody reads stderr: the refusal is shown too.
        std::cerr << "leapling: " << busy.what() << '\n';
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Leapling is already running", busy.what(), nullptr);
        exitCode = 1;
    } catch (const std::exception& error) {
        std::cerr << "leapling: " << error.what() << '\n';
        exitCode = 1;
    }
    SDL_Quit();
    return exitCode;
}

std::filesystem::path ExecutableFolder() {
    char* folder = SDL_GetBasePath();
    if (folder == nullptr) return {};
    std::filesystem::path path(folder);
    SDL_free(folder);
    return path;
}

}  // namespace leapling
