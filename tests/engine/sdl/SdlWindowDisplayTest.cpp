/*
 * Runs an engine that draws into an SDL window while that window is resized and loses and regains
 * focus. After each step the engine must have counted all the frames asked of it, and the renderer
 * must still report an output of at least one pixel each way.
 */
#include "engine/sdl/SdlWindowDisplay.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace leapling {
namespace {

// SDL uses data1 and data2 for the new size in a size change; a focus event gives them no meaning.
SDL_Event WindowEvent(SDL_Window* window, Uint8 what, int width = 0, int height = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = what;
    event.window.data1 = width;
    event.window.data2 = height;
    return event;
}

// A real window of SDL's dummy video driver: shrunk to 1 x 1 pixel, unfocused, refocused and grown back, it keeps
// drawing every frame and the game keeps running.
TEST(SdlWindowDisplayTest, AOneByOneWindowAndLostFocusKeepTheGameDrawingAndRunning) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    // SDL picks its video driver here, so the variable has to be set by now. The 0 passed to
    // setenv keeps a driver already chosen in the environment.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Leapling", 0, 0, 320, 180, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        test::TestEngineOptions options;
        options.assetsRoot = std::filesystem::path(__FILE__).parent_path().parent_path() / "render" / "fixtures";
        auto engine = test::MakeEngine(std::move(options));
        SceneObject& camera = engine->GetWorld().CreateObject("Camera");
        camera.AddComponent<Camera>();
        engine->GetWorld().CreateObject("Quad").AddComponent<SpriteRenderer>().sprite = Sprite("test/quad");
        // Declared after the engine it refers to, so it is destroyed first. The inner block ends
        // both before the renderer and window go.
        SdlWindowDisplay display(*engine, window, renderer);
        const auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) engine->RunFrame(1.0 / 60.0);
        };
        frames(3);
        const struct {
            const char* name;
            int width;
            int height;
            Uint8 event;
        } steps[] = {
            {"shrunk to 1 x 1", 1, 1, SDL_WINDOWEVENT_SIZE_CHANGED},
            {"focus lost", 1, 1, SDL_WINDOWEVENT_FOCUS_LOST},
            {"focus regained", 1, 1, SDL_WINDOWEVENT_FOCUS_GAINED},
            {"grown back", 320, 180, SDL_WINDOWEVENT_SIZE_CHANGED},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            SDL_SetWindowSize(window, step.width, step.height);
            // Handed over directly, because the test does not poll SDL's queue for the event that
            // the resize may cause.
            display.HandleEvent(WindowEvent(window, step.event, step.width, step.height));
            const int64_t before = engine->GetTime().FrameCount();
            frames(5);
            // The count must rise by exactly 5, so a display that paused the game at 1 x 1 or
            // without focus would fail here.
            EXPECT_EQ(engine->GetTime().FrameCount(), before + 5);
            int width = 0;
            int height = 0;
            SDL_GetRendererOutputSize(renderer, &width, &height);
            EXPECT_GE(width, 1);
            EXPECT_GE(height, 1);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace leapling
