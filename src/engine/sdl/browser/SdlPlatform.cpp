// The game in a browser page: the frame loop runs from the page's animation frames, the canvas follows the page's
// size and pixel ratio, and the page may feed the running game an input script (its tests play a level's solution
// this way, from the same files the headless runner plays).

#include "engine/sdl/SdlPlatform.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/GameHooks.h"
#include "engine/headless/RunReport.h"
#include "engine/input/InputScript.h"

#include <SDL.h>
#include <emscripten.h>

#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace leapling::SdlPlatform {
namespace {

// The game running in this page, reached from the page's calls below.
struct Page {
    Engine& engine;
    GameHooks game;
    std::function<bool()> frame;
    // A script the page fed, waiting for its scene's first frame: the next scene to load, or the active one loaded
    // again when `reload` is set (asked for on the next frame).
    std::optional<InputScript> fed;
    bool reload = false;
    std::string sceneWhenFed;
};
Page* page = nullptr;

// A fed script starts on the first frame of a scene loaded from rest, as the headless runner starts one on the
// scene it opens. Scenes load at the end of a frame, so the frame after the load is that first frame.
void StartFedScript(Page& running) {
    if (!running.fed) return;
    SceneManager& scenes = running.engine.GetScenes();
    if (running.reload) {
        running.engine.StartFromRestAtSceneLoad();
        scenes.LoadScene(scenes.ActiveSceneName());
        running.reload = false;
        running.sceneWhenFed.clear();
        return;
    }
    if (scenes.ActiveSceneName() == running.sceneWhenFed) return;
    running.engine.StartInputPlayback(std::move(*running.fed));
    running.fed.reset();
}

// The game has ended (its Exit button, or an error it names on the console): the page says so.
EM_JS(void, PageEnded, (), {
    if (Module.leaplingEnded) Module.leaplingEnded();
});

void Tick() {
    StartFedScript(*page);
    if (!page->frame()) {
        emscripten_cancel_main_loop();
        PageEnded();
    }
}

// Touch and a screen no larger than a tablet's, in CSS pixels.
EM_JS(int, PageIsHandheld, (), {
    const touch = ('ontouchstart' in window) || navigator.maxTouchPoints > 0;
    return touch && Math.min(screen.width, screen.height) <= 1024 ? 1 : 0;
});

}  // namespace

uint32_t ExtraWindowFlags() { return SDL_WINDOW_ALLOW_HIGHDPI; }

DeviceKind Kind() { return PageIsHandheld() != 0 ? DeviceKind::Handheld : DeviceKind::Desktop; }

void RunFrames(Engine& engine, const GameHooks& game, std::function<bool()> frame) {
    page = new Page{engine, game, std::move(frame), std::nullopt, false};
    // 0: at the browser's animation frame rate; true: the caller's stack is given up here.
    emscripten_set_main_loop(Tick, 0, true);
}

bool WaitUntil(std::chrono::steady_clock::time_point) { return false; }

}  // namespace leapling::SdlPlatform

using leapling::SdlPlatform::page;

// Plays an input script (the text of one) in place of the player from the first frame of the next scene that
// loads, or with `reload` of the active scene loaded again from rest, its events and frame times as the headless
// runner plays them. Returns "" or what is wrong with the script.
extern "C" EMSCRIPTEN_KEEPALIVE const char* leapling_play_script(const char* text, int reload) {
    static std::string error;
    error.clear();
    if (page == nullptr) return error = "the game is not running", error.c_str();
    try {
        page->fed = leapling::InputScript::Parse(text, "the page's script");
        page->reload = reload != 0;
        page->sceneWhenFed = page->engine.GetScenes().ActiveSceneName();
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    return error.c_str();
}

// Whether a fed script is still playing: 1 while it waits or plays, 0 once it has ended.
extern "C" EMSCRIPTEN_KEEPALIVE int leapling_script_playing() {
    return page != nullptr && (page->fed || page->engine.InputPlayback() == leapling::Engine::PlaybackState::Playing);
}

// The game's state as the headless runner's --report writes it (scene, hub, the named objects, the saved state and
// the events so far), for the objects named in `tracked`, separated by commas.
extern "C" EMSCRIPTEN_KEEPALIVE const char* leapling_report(const char* tracked) {
    static std::string report;
    std::vector<std::string> names;
    std::string rest = tracked;
    for (size_t comma; !rest.empty(); rest = comma == std::string::npos ? "" : rest.substr(comma + 1)) {
        comma = rest.find(',');
        if (comma != 0) names.push_back(rest.substr(0, comma));
    }
    report = page != nullptr
        ? leapling::WriteRunReport(page->engine, page->game.hub ? page->game.hub() : nullptr, names)
        : std::string("null");
    return report.c_str();
}

// The frame statistics so far, as --stats prints them at the end of a desktop run; also written to the console.
extern "C" EMSCRIPTEN_KEEPALIVE const char* leapling_frame_stats() {
    static std::string report;
    report = page != nullptr ? page->engine.GetStats().Report() : std::string();
    std::cout << report << std::flush;
    return report.c_str();
}
