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
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlWindowDisplay.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <iostream>
#include <memory>
#include <optional>

namespace leapling {
namespace {

// Lets unique_ptr hold either handle. The renderer is declared after the window below, so it is
// destroyed first.
struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

// Falls back to a file in the working directory when SDL has no folder to offer. SDL's string
// belongs to the caller and is freed once copied.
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
    // Looks at the first, most preferred locale alone: "pt" before "en" gives "pt", while "en"
    // before "pt" stays "en". SDL keeps the country in a separate field, so Brazilian and European
    // Portuguese both match.
    if (locales != nullptr && locales[0].language != nullptr && std::string(locales[0].language) == "pt") {
        language = "pt";
    }
    SDL_free(locales);
    return language;
}

// Everything the running game holds, on the heap: in a browser the frames run on after RunSdlApp has given up its
// stack. Members are destroyed in the reverse order of their declaration, the engine before the window.
class Session {
public:
    Session(const SdlAppOptions& options, const GameHooks& game);

    Engine& GetEngine() { return *engine_; }
    // One frame; false once the game has ended (its statistics printed when asked for).
    bool Frame();
    int ExitCode() const { return exitCode_; }

private:
    void RunFrame();

    std::unique_ptr<SDL_Window, SdlDeleter> window_;
    std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_;
    LogRelay relay_;
    std::optional<CrashReporter> crashReporter_;
    // Outlives the engine, whose input it listens to.
    std::optional<InputRecorder> recorder_;
    std::unique_ptr<Engine> engine_;
    std::optional<SdlWindowDisplay> display_;
    std::optional<LiveReload> liveReload_;
    SdlInputTranslator translator_;
    bool stats_ = false;
    double frequency_ = 1.0;
    Uint64 last_ = 0;
    int exitCode_ = 0;
};

Session::Session(const SdlAppOptions& options, const GameHooks& game) : stats_(options.stats) {
    // The saved state comes first: a second game on the same data folder is refused before a window opens.
    const std::filesystem::path prefsFile =
        options.prefsFile.empty() ? DefaultPrefsFile() : std::filesystem::path(options.prefsFile);
    auto prefs = std::make_unique<PreferenceStore>(prefsFile, [this](const std::string& line) { relay_(line); });
    window_.reset(SDL_CreateWindow("Leapling", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                   SDL_WINDOW_RESIZABLE | SdlPlatform::ExtraWindowFlags()));
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());

    // Buttons by position (SDL's A is south), also on pads that print A on the east button.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        relay_(std::string("gamepads cannot be used: ") + SDL_GetError());
    }
    EngineSetup setup;
    setup.assetsRoot = options.assetsRoot;
    setup.project = ProjectSettings::Load(options.assetsRoot / "project.json");
    setup.prefs = std::move(prefs);
    // What else the game keeps lives beside the saved state.
    setup.dataFolder = prefsFile.parent_path().empty() ? std::filesystem::path(".") : prefsFile.parent_path();
    setup.http.loopbackOnly = false;
    crashReporter_.emplace(setup.dataFolder, setup.project.name, [this](const std::string& line) { relay_(line); });
    setup.device.kind = SdlPlatform::Kind();
    setup.device.language = SystemLanguage();
    const uint32_t seed = static_cast<uint32_t>(SDL_GetPerformanceCounter());
    setup.seed = seed;
    // Without a sound output the game runs silent (one log line says so).
    setup.openAudio = OpenAlDevice::Open;
    if (!options.recordFile.empty()) {
        recorder_.emplace(options.recordFile, seed, [this](const std::string& line) { relay_(line); });
    }
    engine_ = std::make_unique<Engine>(std::move(setup));
    if (recorder_) engine_->GetInput().AddListener(&*recorder_);
    relay_.Attach(*engine_);
    if (game.registerTypes) game.registerTypes(engine_->GetTypes());
    if (options.frameRate) engine_->GetGraphics().FixFrameRate(*options.frameRate);
    if (options.quality) engine_->GetGraphics().FixQualityLevel(*options.quality);
    display_.emplace(*engine_, window_.get(), renderer_.get());

    const std::string scene = options.scene.empty() ? engine_->GetProject().startScene : options.scene;
    if (scene.empty()) throw ContentError("assets/project.json: no \"startScene\" and no --scene given");
    engine_->GetScenes().LoadNow(scene);
    // Saving the scene's map, tilesets, prefabs or animators reloads it in the running game.
    liveReload_.emplace(*engine_, game.reloadKeepsTag, game.checkScene);

    frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
}

bool Session::Frame() {
    try {
        if (engine_->QuitRequested()) {
            engine_->GetStats().Finish();
            if (stats_) std::cout << engine_->GetStats().Report() << std::flush;
            return false;
        }
        RunFrame();
        return true;
    } catch (const std::exception& error) {
        std::cerr << "leapling: " << error.what() << '\n';
        exitCode_ = 1;
        return false;
    }
}

void Session::RunFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) engine_->RequestQuit();
        display_->HandleEvent(event);
        translator_.Translate(event, engine_->GetInput());
    }
    const std::optional<double> paced = display_->PaceFrame();
    const Uint64 now = SDL_GetPerformanceCounter();
    const double delta = paced.value_or(static_cast<double>(now - last_) / frequency_);
    engine_->RunFrame(delta);
    translator_.Vibrate(engine_->GetInput());
    last_ = now;
    liveReload_->Update(delta);
    display_->SetNotice(liveReload_->Notice());
    // The game hides the pointer in levels and shows it in menus.
    const int pointer = engine_->GetUi().PointerVisible() ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_ShowCursor(SDL_QUERY) != pointer) SDL_ShowCursor(pointer);
}

}  // namespace

int RunSdlApp(const SdlAppOptions& options, const GameHooks& game) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "leapling: cannot open a window: " << SDL_GetError() << '\n';
        return 1;
    }
    std::shared_ptr<Session> session;
    try {
        session = std::make_shared<Session>(options, game);
    } catch (const SaveFolderBusy& busy) {
        // Started from a desktop menu, nobody reads stderr: the refusal is shown too.
        std::cerr << "leapling: " << busy.what() << '\n';
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Leapling is already running", busy.what(), nullptr);
        SDL_Quit();
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "leapling: " << error.what() << '\n';
        session.reset();
        SDL_Quit();
        return 1;
    }
    // The frames share the session, so it lasts as long as they run wherever they run.
    SdlPlatform::RunFrames(session->GetEngine(), game, [session] { return session->Frame(); });
    const int exitCode = session->ExitCode();
    session.reset();
    SDL_Quit();
    return exitCode;
}

// Gives an empty path when SDL can't tell, so callers must be ready for one.
std::filesystem::path ExecutableFolder() {
    char* folder = SDL_GetBasePath();
    if (folder == nullptr) return {};
    std::filesystem::path path(folder);
    SDL_free(folder);
    return path;
}

}  // namespace leapling
