#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/StatsOverlay.h"
#include "engine/render/VSyncWatch.h"
#include "engine/sdl/SdlRenderDevice.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace leapling {

class Engine;

// What the window shows and how fast: draws each frame through the renderer, toggles fullscreen on F11 and
// Alt+Enter and the live frame statistics on F3, applies the graphics settings' vertical sync, and holds frames to the
// target frame rate when vertical sync is off (to the display's rate when it is on but presenting does not wait). It
// reports the display's refresh rate and each frame's real length back to the settings.
class SdlWindowDisplay {
public:
    // Becomes the engine's presenter.
    SdlWindowDisplay(Engine& engine, SDL_Window* window, SDL_Renderer* renderer);
    SdlWindowDisplay(const SdlWindowDisplay&) = delete;
    SdlWindowDisplay& operator=(const SdlWindowDisplay&) = delete;
    ~SdlWindowDisplay();

    Renderer& GetRenderer() { return renderer_; }
    void HandleEvent(const SDL_Event& event);
    // Called once a frame before its time step is measured: waits out the rest of the frame when limiting, and then
    // gives the frame's time step, one period of the rate held; nothing when the frame is not held to a rate.
    std::optional<double> PaceFrame();
    // A line shown over the game until it is cleared with an empty one.
    void SetNotice(const std::string& notice) { overlay_.SetNotice(notice); }

private:
    void ApplySettings();
    // Whether presenting waits for the display's refresh now.
    bool RendererSyncs() const;
    // Frames per second to hold by waiting; 0 when presenting already keeps the pace or nothing limits.
    int FrameLimit() const;
    // The display's refresh rate, taken as 60 when it does not say (a virtual X server).
    int DisplayRate() const;

    static constexpr int kFallbackRefreshRate = 60;

    Engine& engine_;
    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    SdlRenderDevice device_;
    Renderer renderer_;
    StatsOverlay overlay_;
    // What the settings last asked for, and whether the renderer does it.
    bool vsyncApplied_ = true;
    bool vsyncActive_ = true;
    // Whether the renderer's vertical sync really waits.
    VSyncWatch vsyncWatch_;
    uint64_t frameStart_ = 0;
    // When the next frame is due while the frame rate is limited.
    std::chrono::steady_clock::time_point due_;
};

}  // namespace leapling
