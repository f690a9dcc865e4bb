#include "engine/sdl/SdlRenderDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace leapling {
namespace {

constexpr uint32_t kBlueRgba = 0x0000FFFFu;

// A translucent picture over the output, partly off its left edge: the output keeps the renderer's own rounding.
TEST(OffscreenDrawingTest, TranslucentPicturesBlendAndClipAsTheRendererDoes) {
    auto device = SdlRenderDevice::CreateOffscreen({4, 4});
    const TextureId picture = device->CreateTexture({2, 1}, {0xFF000080u, 0x00FF00FFu}, false);
    device->Clear({0.0f, 0.0f, 1.0f, 1.0f});
    device->DrawQuad({picture, {}, {1.0f, 1.0f}, {4.0f, 2.0f}, 0.0f, false, false, Color{}, BlendMode::Normal});
    const uint32_t half = 0x7F007EFDu;  // half-clear red over blue
    const uint32_t green = 0x00FF00FFu;
    const std::vector<uint32_t> expected{half, green, green, kBlueRgba,  //
                                         half, green, green, kBlueRgba,  //
                                         kBlueRgba, kBlueRgba, kBlueRgba, kBlueRgba,  //
                                         kBlueRgba, kBlueRgba, kBlueRgba, kBlueRgba};
    EXPECT_EQ(device->ReadPixels(), expected);
}

// Lights added into a light map interleave with the renderer's own drawing into it, and the map multiplies the
// output with all of them.
TEST(OffscreenDrawingTest, LightsAddedToATargetKeepTheirOrderWithOtherDrawing) {
    auto device = SdlRenderDevice::CreateOffscreen({4, 4});
    const TextureId map = device->CreateTarget({4, 4});
    const TextureId light = device->CreateTexture({1, 1}, {0xFFFFFFFFu}, false);
    device->SetTarget(map);
    device->Clear({0.0f, 0.0f, 0.0f, 1.0f});
    device->FillRect({0.0f, 0.0f}, {2.0f, 4.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
    device->DrawQuad({light, {}, {2.0f, 2.0f}, {4.0f, 4.0f}, 0.0f, false, false, {0.5f, 0.0f, 0.0f, 1.0f},
                      BlendMode::Add});
    device->DrawQuad({light, {}, {3.0f, 1.0f}, {2.0f, 2.0f}, 0.0f, false, false, {0.0f, 0.0f, 1.0f, 1.0f},
                      BlendMode::Add});
    const uint32_t left = 0x80FF00FFu;
    const uint32_t right = 0x800000FFu;
    const uint32_t lit = 0x8000FFFFu;
    const std::vector<uint32_t> lights{left, left, lit, lit,  //
                                       left, left, lit, lit,  //
                                       left, left, right, right,  //
                                       left, left, right, right};
    EXPECT_EQ(device->ReadPixels(), lights);

    device->SetTarget(kNoTexture);
    device->Clear({1.0f, 1.0f, 1.0f, 1.0f});
    device->DrawQuad({map, {}, {2.0f, 2.0f}, {4.0f, 4.0f}, 0.0f, false, false, Color{}, BlendMode::Multiply});
    EXPECT_EQ(device->ReadPixels(), lights);
}

}  // namespace
}  // namespace leapling
