#pragma once

// Drawing test scaffolding: an engine whose assets are the small pictures in fixtures/, 4 pixels per world unit,
// drawn offscreen at 32x32 pixels with a camera of orthographic size 2 (8 screen pixels per world unit).

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace leapling::test {

inline constexpr uint32_t kRed = 0xFF0000FFu;
inline constexpr uint32_t kGreen = 0x00FF00FFu;
inline constexpr uint32_t kBlue = 0x0000FFFFu;
inline constexpr uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr uint32_t kBlack = 0x000000FFu;

class RenderFixture : public ::testing::Test {
protected:
    RenderFixture();
    ~RenderFixture() override;

    SceneObject& Camera(Vector3 position = {});
    SceneObject& SpriteObject(const std::string& name, const std::string& sprite, Vector3 position = {});
    // Draws the world and reads the screen back.
    void Draw();
    uint32_t Pixel(int x, int y) const;

    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<Renderer> renderer;
    std::vector<uint32_t> pixels;
};

}  // namespace leapling::test
