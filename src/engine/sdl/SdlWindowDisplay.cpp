#include "engine/sdl/SdlWindowDisplay.h"

#include "engine/core/Engine.h"

#include <SDL.h>

namespace leapling {

SdlWindowDisplay::SdlWindowDisplay(Engine& engine, SDL_Window* window, SDL_Renderer* renderer)
    : engine_(engine), window_(window), sdlRenderer_(renderer), device_(renderer), renderer_(engine, device_) {
    engine_.SetPresenter(&renderer_);
    frameStart_ = SDL_GetPerformanceCounter();
    vsyncApplied_ = vsyncActive_ = RendererSyncs();
    ApplySettings();
}

SdlWindowDisplay::~SdlWindowDisplay() { engine_.SetPresenter(nullptr); }

void SdlWindowDisplay::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        const SDL_Keycode key = event.key.keysym.sym;
        const bool altEnter = key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDLK_F11 || altEnter) {
            const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                engine_.Log(std::string("cannot switch fullscreen: ") + SDL_GetError());
            }
        }
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
        ApplySettings();
    }
}

void SdlWindowDisplay::ApplySettings() {
    GraphicsSettings& graphics = engine_.GetGraphics();
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0) {
        graphics.SetRefreshRate(mode.refresh_rate);
    }
    if (graphics.VSync() != vsyncApplied_) {
        // Not every renderer can change it; frame limiting then keeps the pace.
        if (SDL_RenderSetVSync(sdlRenderer_, graphics.VSync() ? 1 : 0) != 0) {
            engine_.Log(std::string("vertical sync cannot be changed: ") + SDL_GetError());
        }
        vsyncApplied_ = graphics.VSync();
        vsyncActive_ = RendererSyncs();
    }
}

bool SdlWindowDisplay::RendererSyncs() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

int SdlWindowDisplay::FrameLimit() const {
    const GraphicsSettings& graphics = engine_.GetGraphics();
    if (!graphics.VSync()) return graphics.TargetFrameRate();
    if (vsyncActive_) return 0;
    // Vertical sync asked for on a renderer that cannot wait for the display (the software renderer): the
    // display's pace is kept by waiting here, so the game does not spin.
    return graphics.RefreshRate() > 0 ? graphics.RefreshRate() : kFallbackRefreshRate;
}

void SdlWindowDisplay::PaceFrame() {
    ApplySettings();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (const int limit = FrameLimit(); limit > 0) {
        const double due = static_cast<double>(frameStart_) + frequency / limit;
        // Sleep most of the wait, then spin the last millisecond for an even pace.
        while (static_cast<double>(SDL_GetPerformanceCounter()) < due) {
            const double left = (due - static_cast<double>(SDL_GetPerformanceCounter())) / frequency;
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        }
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    engine_.GetGraphics().SetFrameSeconds(static_cast<double>(now - frameStart_) / frequency);
    frameStart_ = now;
}

}  // namespace leapling
