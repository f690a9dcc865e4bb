// The game in a browser page: the frame loop runs from the page's animation frames, the canvas follows the page's
// size and pixel ratio, and the page may feed the running game an input script (its tests play a level's solution
// this way, from the same files the headless runner plays).

#include "engine/sdl/SdlPlatform.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/input/InputScript.h"

#include <SDL.h>
#include <emscripten.h>

#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace leapling::SdlPlatform {
namespace {

// The game running in this page, reached from the page's calls below.
struct Page {
    Engine& engine;
    std::function<bool()> frame;
    // A script the page fed, waiting for the scene to load again from rest.
    std::optional<InputScript> fed;
    bool reloading = false;
};
Page* page = nullptr;

// A fed script starts on the first frame of the active scene loaded afresh from rest, as the headless runner
// starts one on the scene it opens.
void StartFedScript(Page& running) {
    if (!running.fed) return;
    if (!running.reloading) {
        running.engine.StartFromRestAtSceneLoad();
        running.engine.GetScenes().LoadScene(running.engine.GetScenes().ActiveSceneName());
        running.reloading = true;
        return;
    }
    running.engine.StartInputPlayback(std::move(*running.fed));
    running.fed.reset();
    running.reloading = false;
}

void Tick() {
    StartFedScript(*page);
    if (!page->frame()) emscripten_cancel_main_loop();
}

// Touch and a screen no larger than a tablet's, in CSS pixels.
EM_JS(int, PageIsHandheld, (), {
    const touch = ('ontouchstart' in window) || navigator.maxTouchPoints > 0;
    return touch && Math.min(screen.width, screen.height) <= 1024 ? 1 : 0;
});

}  // namespace

uint32_t ExtraWindowFlags() { return SDL_WINDOW_ALLOW_HIGHDPI; }

DeviceKind Kind() { return PageIsHandheld() != 0 ? DeviceKind::Handheld : DeviceKind::Desktop; }

void RunFrames(Engine& engine, std::function<bool()> frame) {
    page = new Page{engine, std::move(frame), std::nullopt, false};
    // 0: at the browser's animation frame rate; true: the caller's stack is given up here.
    emscripten_set_main_loop(Tick, 0, true);
}

void WaitUntil(std::chrono::steady_clock::time_point) {}

}  // namespace leapling::SdlPlatform

using leapling::SdlPlatform::page;

// Plays an input script (the text of one) in place of the player from the active scene's first frame: the scene
// loads again from rest and the script's events and frame times follow. Returns "" or what is wrong with it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* leapling_play_script(const char* text) {
    static std::string error;
    error.clear();
    if (page == nullptr) return error = "the game is not running", error.c_str();
    try {
        page->fed = leapling::InputScript::Parse(text, "the page's script");
        page->reloading = false;
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    return error.c_str();
}

// Whether a fed script is still playing: 1 while it waits or plays, 0 once it has ended.
extern "C" EMSCRIPTEN_KEEPALIVE int leapling_script_playing() {
    return page != nullptr && (page->fed || page->engine.InputPlayback() == leapling::Engine::PlaybackState::Playing);
}

// The frame statistics so far, as --stats prints them at the end of a desktop run; also written to the console.
extern "C" EMSCRIPTEN_KEEPALIVE const char* leapling_frame_stats() {
    static std::string report;
    report = page != nullptr ? page->engine.GetStats().Report() : std::string();
    std::cout << report << std::flush;
    return report.c_str();
}
