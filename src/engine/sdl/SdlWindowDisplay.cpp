#include "engine/sdl/SdlWindowDisplay.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>

#include <string>

namespace leapling {

SdlWindowDisplay::SdlWindowDisplay(Engine& engine, SDL_Window* window, SDL_Renderer* renderer)
    : engine_(engine),
      window_(window),
      sdlRenderer_(renderer),
      device_(renderer),
      renderer_(engine, device_),
      overlay_(engine.GetContent().AssetsRoot() / "fonts/DejaVuSans.ttf",
               [&engine](const std::string& line) { engine.Log(line); }) {
    engine_.SetPresenter(&renderer_);
    renderer_.SetOverlay([this](RenderDevice& device) { overlay_.Draw(device, engine_.GetStats()); });
    frameStart_ = SDL_GetPerformanceCounter();
    due_ = std::chrono::steady_clock::now();
    vsyncApplied_ = vsyncActive_ = RendererSyncs();
    ApplySettings();
}

SdlWindowDisplay::~SdlWindowDisplay() { engine_.SetPresenter(nullptr); }

void SdlWindowDisplay::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        const SDL_Keycode key = event.key.keysym.sym;
        const bool altEnter = key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDLK_F3) overlay_.Toggle();
        if (key == SDLK_F11 || altEnter) {
            const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                engine_.Log(std::string("cannot switch fullscreen: ") + SDL_GetError());
            }
        }
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
        vsyncWatch_.Reset();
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
        vsyncWatch_.Reset();
    }
}

bool SdlWindowDisplay::RendererSyncs() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

int SdlWindowDisplay::FrameLimit() const {
    const GraphicsSettings& graphics = engine_.GetGraphics();
    if (!graphics.VSync()) return graphics.TargetFrameRate();
    if (vsyncActive_ && vsyncWatch_.Holding()) return 0;
    // Vertical sync asked for on a renderer that cannot wait for the display (the software renderer), or one that
    // says it waits and does not: the display's pace is kept by waiting here, so the game does not spin.
    return DisplayRate();
}

int SdlWindowDisplay::DisplayRate() const {
    const int rate = engine_.GetGraphics().RefreshRate();
    return rate > 0 ? rate : kFallbackRefreshRate;
}

std::optional<double> SdlWindowDisplay::PaceFrame() {
    using Clock = std::chrono::steady_clock;
    ApplySettings();
    std::optional<double> paced;
    if (const int limit = FrameLimit(); limit > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / limit));
        // Each frame is due one period after the last one was due, so a late wake-up never makes the pace drift;
        // after a stall of more than a period the count starts again from now instead of rushing to catch up.
        due_ += period;
        const Clock::time_point now = Clock::now();
        if (now - due_ > period) {
            due_ = now;
        } else if (SdlPlatform::WaitUntil(due_)) {
            // Shown one period after the last frame: the game moves on by exactly that, not by however late the
            // thread woke, so a steady run covers the same distance on screen in every frame.
            paced = 1.0 / limit;
        }
    } else {
        due_ = Clock::now();
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double seconds = static_cast<double>(now - frameStart_) / frequency;
    GraphicsSettings& graphics = engine_.GetGraphics();
    graphics.SetFrameSeconds(seconds);
    frameStart_ = now;
    if (graphics.VSync() && vsyncActive_ && vsyncWatch_.Holding()) {
        vsyncWatch_.Observe(seconds, DisplayRate());
        if (!vsyncWatch_.Holding()) {
            engine_.Log("vertical sync does not hold on this display: the game keeps " + std::to_string(FrameLimit()) +
                        " frames per second itself");
        }
    }
    return paced;
}

}  // namespace leapling
