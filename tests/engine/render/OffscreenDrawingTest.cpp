/*
 * Draws on small offscreen devices and compares the pixels read back exactly, with no tolerance.
 * The expected picture is either written out by hand or built beside it with plain SDL surfaces,
 * SDL_ttf or SDL's soft stretch. Drawing and reading both act on the target set last, so a test
 * sets its target before it clears, draws and reads. Pixels are packed with red in the highest
 * byte and alpha in the lowest, which is why the SDL references are made in or converted to
 * RGBA8888 before comparing.
 */
#include "engine/sdl/SdlRenderDevice.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

namespace leapling {
namespace {

constexpr uint32_t kBlueRgba = 0x0000FFFFu;

// A translucent picture over the output, partly off its left edge: the output keeps the renderer's own rounding.
TEST(OffscreenDrawingTest, TranslucentPicturesBlendAndClipAsTheRendererDoes) {
    auto device = SdlRenderDevice::CreateOffscreen({4, 4});
    // Two pixels side by side: red with alpha 0x80, then opaque green.
    const TextureId picture = device->CreateTexture({2, 1}, {0xFF000080u, 0x00FF00FFu}, false);
    device->Clear({0.0f, 0.0f, 1.0f, 1.0f});
    // Centre (1, 1) and size 4 by 2 span x from -1 to 3 and y from 0 to 2, so each source pixel is
    // two columns wide. Red's first column falls off the left edge and leaves column 0, green
    // fills columns 1 and 2, and column 3 stays blue.
    device->DrawQuad({picture, {}, {1.0f, 1.0f}, {4.0f, 2.0f}, 0.0f, false, false, Color{}, BlendMode::Normal});
    // An exact blend would give 0x80007FFF. The slightly lower channels are the rounding this test
    // pins down, so a more precise blend would fail here too.
    const uint32_t half = 0x7F007EFDu;  // half-clear red over blue
    const uint32_t green = 0x00FF00FFu;
    const std::vector<uint32_t> expected{half,      green,     green,     kBlueRgba,  //
                                         half,      green,     green,     kBlueRgba,  //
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
    // Green covers the two left columns before any light is added, so the left half must end with
    // both this green and the red that comes later.
    device->FillRect({0.0f, 0.0f}, {2.0f, 4.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
    // Covers the whole map with a tint of half red: 0.5 * 255 rounds to 0x80. Added to the green
    // it gives 0x80FF00FF on the left, and over black 0x800000FF on the right.
    device->DrawQuad(
        {light, {}, {2.0f, 2.0f}, {4.0f, 4.0f}, 0.0f, false, false, {0.5f, 0.0f, 0.0f, 1.0f}, BlendMode::Add});
    // Spans x from 2 to 4 and y from 0 to 2, so only the top right quarter gains blue and becomes
    // 0x8000FFFF.
    device->DrawQuad(
        {light, {}, {3.0f, 1.0f}, {2.0f, 2.0f}, 0.0f, false, false, {0.0f, 0.0f, 1.0f, 1.0f}, BlendMode::Add});
    const uint32_t left = 0x80FF00FFu;
    const uint32_t right = 0x800000FFu;
    const uint32_t lit = 0x8000FFFFu;
    const std::vector<uint32_t> lights{left, left, lit,   lit,    //
                                       left, left, lit,   lit,    //
                                       left, left, right, right,  //
                                       left, left, right, right};
    // The map is still the target here, so this reads the light map and not the output.
    EXPECT_EQ(device->ReadPixels(), lights);

    device->SetTarget(kNoTexture);
    // White is the neutral value for a multiply, so the output must end up equal to the map itself
    // and the same expected pixels serve twice.
    device->Clear({1.0f, 1.0f, 1.0f, 1.0f});
    device->DrawQuad({map, {}, {2.0f, 2.0f}, {4.0f, 4.0f}, 0.0f, false, false, Color{}, BlendMode::Multiply});
    EXPECT_EQ(device->ReadPixels(), lights);
}

// Pictures drawn straight into the output or a light map are drawn in bands of rows on several threads; many of them,
// overlapping, across the bands' edges and partly off the picture, land exactly as the renderer's own blits put them.
TEST(OffscreenDrawingTest, ManyPicturesOverlappingAcrossRowsLandAsTheRenderersBlits) {
    struct Case {
        const char* name;
        BlendMode blend;
        bool cutOut;  // only clear and opaque pixels
        bool target;
    };
    const Case cases[] = {{"translucent over the output", BlendMode::Normal, false, false},
                          {"cut out over the output", BlendMode::Normal, true, false},
                          {"translucent into a target", BlendMode::Normal, false, true},
                          {"tinted lights added into a target", BlendMode::Add, false, true}};
    const PixelSize output{37, 150};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same seed and takes the same count of numbers, so all four
        // see the same sizes, places and raw pixels and differ only in how they are drawn.
        std::mt19937 random(11);
        auto device = SdlRenderDevice::CreateOffscreen(output);
        const TextureId map = device->CreateTarget(output);
        if (c.target) device->SetTarget(map);
        // These fractions are whole bytes, 51, 102 and 153 of 255, so the reference surface can
        // start from exactly the same colour.
        device->Clear({0.2f, 0.4f, 0.6f, 1.0f});
        SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, output.w, output.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(expected, nullptr, SDL_MapRGBA(expected->format, 51, 102, 153, 255));
        std::vector<SDL_Surface*> pictures;
        for (int i = 0; i < 60; ++i) {
            const PixelSize size{1 + static_cast<int>(random() % 20), 1 + static_cast<int>(random() % 40)};
            std::vector<uint32_t> pixels(static_cast<size_t>(size.w * size.h));
            for (uint32_t& pixel : pixels) {
                pixel = random();
                // Bit 0x100 is the lowest bit of blue, used as a coin toss: the pixel either keeps
                // its colour at full alpha or becomes wholly clear.
                if (c.cutOut) pixel = (pixel & 0x100u) != 0 ? pixel | 0xFFu : 0u;
            }
            // Drawn from the generator even when the case does not use it, which keeps the
            // sequence the same in every case. Each channel is a whole number over 255, so
            // rounding it back later gives that byte again.
            const Color tint{static_cast<float>(random() % 256) / 255.0f, static_cast<float>(random() % 256) / 255.0f,
                             static_cast<float>(random() % 256) / 255.0f, static_cast<float>(random() % 256) / 255.0f};
            const Color color = c.blend == BlendMode::Add ? tint : Color{};
            // x runs from -10 to 39 and y from -20 to 159 on an output of 37 by 150, so pictures
            // get cut at all four edges and some may miss the output entirely.
            const int x = static_cast<int>(random() % 50) - 10;
            const int y = static_cast<int>(random() % 180) - 20;
            const TextureId texture = device->CreateTexture(size, pixels, false);
            // The centre is the corner plus half the size, which keeps odd sizes on whole pixels:
            // x = 3 and width 5 give centre 5.5 and a left edge of 3. The picture is thus drawn
            // one to one, as a blit does it.
            device->DrawQuad({texture,
                              {},
                              {static_cast<float>(x) + size.w * 0.5f, static_cast<float>(y) + size.h * 0.5f},
                              {static_cast<float>(size.w), static_cast<float>(size.h)},
                              0.0f,
                              false,
                              false,
                              color,
                              c.blend});
            // This surface borrows the memory of `pixels` without copying it. The conversion below
            // makes a surface with its own storage, so the borrowed one is freed before `pixels`
            // goes out of scope.
            SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.w, size.h, 32, size.w * 4,
                                                                   SDL_PIXELFORMAT_RGBA8888);
            SDL_Surface* picture = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rgba);
            pictures.push_back(picture);
            SDL_SetSurfaceBlendMode(picture, c.blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            // Rounds instead of cutting off, since a value such as 77 / 255 * 255 may come out
            // just below 77 in floating point.
            const auto channel = [](float value) { return static_cast<Uint8>(std::lround(value * 255.0f)); };
            SDL_SetSurfaceColorMod(picture, channel(color.r), channel(color.g), channel(color.b));
            SDL_SetSurfaceAlphaMod(picture, channel(color.a));
            // Made anew for each blit because SDL writes the clipped rectangle back into it. SDL
            // takes only the position from it and never scales.
            SDL_Rect at{x, y, size.w, size.h};
            SDL_BlitSurface(picture, nullptr, expected, &at);
        }
        SDL_Surface* expectedRgba = SDL_ConvertSurfaceFormat(expected, SDL_PIXELFORMAT_RGBA8888, 0);
        const auto* begin = static_cast<const uint32_t*>(expectedRgba->pixels);
        // Rows of four-byte pixels need no padding, so the surface can be read as one run of w * h
        // values. In the target cases this reads the map, which is still set.
        EXPECT_EQ(device->ReadPixels(), std::vector<uint32_t>(begin, begin + output.w * output.h));
        SDL_FreeSurface(expectedRgba);
        SDL_FreeSurface(expected);
        for (SDL_Surface* picture : pictures) SDL_FreeSurface(picture);
    }
}

// Untinted text offscreen is blended straight into the output, partly off its top-left, as the renderer blits it.
TEST(OffscreenDrawingTest, WhiteTextLandsAsTheRenderersBlit) {
    const std::filesystem::path font = std::filesystem::path(LEAPLING_SOURCE_ASSETS) / "fonts/DejaVuSans.ttf";
    const PixelSize output{60, 24};
    auto device = SdlRenderDevice::CreateOffscreen(output);
    device->Clear({0.2f, 0.4f, 0.6f, 1.0f});
    // The position is the text's top left corner, not its centre as for a quad, so the reference
    // blit below uses the same -3 and -2.
    device->DrawText({font, 18, "Olá, pão", {-3.0f, -2.0f}, Color{}});
    const std::vector<uint32_t> drawn = device->ReadPixels();

    // SDL_ttf counts its TTF_Init calls, so this one and the TTF_Quit at the end leave any other
    // use of the library running.
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* face = TTF_OpenFont(font.string().c_str(), 18);
    ASSERT_NE(face, nullptr);
    // The glyph surface is white and carries the letters' coverage in its alpha, so blitting it
    // blends the soft edges into the background.
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, "Olá, pão", SDL_Color{255, 255, 255, 255});
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, output.w, output.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(expected, nullptr, SDL_MapRGBA(expected->format, 51, 102, 153, 255));
    SDL_Rect at{-3, -2, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, expected, &at);
    SDL_Surface* expectedRgba = SDL_ConvertSurfaceFormat(expected, SDL_PIXELFORMAT_RGBA8888, 0);
    const auto* begin = static_cast<const uint32_t*>(expectedRgba->pixels);
    EXPECT_EQ(drawn, std::vector<uint32_t>(begin, begin + output.w * output.h));
    SDL_FreeSurface(expectedRgba);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(glyphs);
    TTF_CloseFont(face);
    TTF_Quit();
}

// A frame of no height or no width (a damaged sprite sheet) drawn at any size, mirrored or not, draws nothing and
// never divides by its empty side.
TEST(OffscreenDrawingTest, AnEmptyFrameDrawsNothingAtAnySize) {
    struct Case {
        PixelRect source;
        Vector2 size;
        bool flipX;
    };
    // Elsewhere in these tests an all-zero source means the whole picture. Here the width is 2 or
    // 1 with a height of 0, which must not be taken for that, or red would show. The second case
    // also has a drawn height of 0 and is mirrored.
    const Case cases[] = {
        {{0, 0, 2, 0}, {4.0f, 4.0f}, false}, {{0, 0, 2, 0}, {2.0f, 0.0f}, true}, {{1, 0, 1, 0}, {3.0f, 2.0f}, false}};
    for (const bool smooth : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.source.w) + "x" + std::to_string(c.source.h) + (smooth ? " smooth" : ""));
            auto device = SdlRenderDevice::CreateOffscreen({4, 4});
            // Opaque red on a blue output, so a single pixel drawn by mistake would break the
            // comparison.
            const TextureId picture = device->CreateTexture({2, 2}, std::vector<uint32_t>(4, 0xFF0000FFu), smooth);
            device->Clear({0.0f, 0.0f, 1.0f, 1.0f});
            device->DrawQuad(
                {picture, c.source, {2.0f, 2.0f}, c.size, 0.0f, c.flipX, false, Color{}, BlendMode::Normal});
            EXPECT_EQ(device->ReadPixels(), std::vector<uint32_t>(16, kBlueRgba));
        }
    }
}

// A light map multiplied over a white output leaves the map stretched over it, which must be SDL's own smooth stretch
// bit for bit at every size: up, down, by odd factors, from a single pixel, and partly off the output.
TEST(OffscreenDrawingTest, LightMapsStretchOverTheOutputWithTheRenderersFilter) {
    struct Case {
        PixelSize map;
        PixelSize output;
        Vector2 center;
        Vector2 size;
    };
    // In order: eight times up, twice up, uneven factors up, down, one pixel spread over sixteen,
    // up across but down in height, and last a map that hangs over the output's edges.
    const Case cases[] = {
        {{160, 90}, {1280, 720}, {640.0f, 360.0f}, {1280.0f, 720.0f}},
        {{640, 360}, {1280, 720}, {640.0f, 360.0f}, {1280.0f, 720.0f}},
        {{7, 3}, {13, 11}, {6.5f, 5.5f}, {13.0f, 11.0f}},
        {{5, 4}, {2, 3}, {1.0f, 1.5f}, {2.0f, 3.0f}},
        {{1, 1}, {4, 4}, {2.0f, 2.0f}, {4.0f, 4.0f}},
        {{2, 9}, {17, 5}, {8.5f, 2.5f}, {17.0f, 5.0f}},
        {{6, 5}, {20, 16}, {7.0f, 10.0f}, {30.0f, 21.0f}},
    };
    std::mt19937 random(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.map.w) + "x" + std::to_string(c.map.h) + " over " + std::to_string(c.output.w) +
                     "x" + std::to_string(c.output.h));
        std::vector<uint32_t> light(static_cast<size_t>(c.map.w * c.map.h));
        for (uint32_t& pixel : light) pixel = random() | 0xFFu;  // opaque, so drawing it into the map copies it
        auto device = SdlRenderDevice::CreateOffscreen(c.output);
        // A target cannot be given pixels directly here, so the random light goes into a texture
        // first and is drawn into the map at its own size.
        const TextureId picture = device->CreateTexture(c.map, light, false);
        const TextureId map = device->CreateTarget(c.map);
        device->SetTarget(map);
        const Vector2 mapCenter{static_cast<float>(c.map.w) * 0.5f, static_cast<float>(c.map.h) * 0.5f};
        device->DrawQuad({picture, {}, mapCenter, mapCenter * 2.0f, 0.0f, false, false, Color{}, BlendMode::Normal});
        device->SetTarget(kNoTexture);
        // Multiplying over white leaves the map's own values, so the output shows nothing but the
        // stretch.
        device->Clear({1.0f, 1.0f, 1.0f, 1.0f});
        device->DrawQuad({map, {}, c.center, c.size, 0.0f, false, false, Color{}, BlendMode::Multiply});
        const std::vector<uint32_t> drawn = device->ReadPixels();

        // The reference is stretched to the full drawn size, even where that is larger than the
        // output, because cutting it first would change the scale and with it the filter's
        // weights.
        const PixelSize stretch{static_cast<int>(c.size.x), static_cast<int>(c.size.y)};
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(light.data(), c.map.w, c.map.h, 32, c.map.w * 4,
                                                               SDL_PIXELFORMAT_RGBA8888);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, stretch.w, stretch.h, 32, SDL_PIXELFORMAT_RGBA8888);
        ASSERT_EQ(SDL_SoftStretchLinear(from, nullptr, to, nullptr), 0) << SDL_GetError();
        // Converting to int cuts towards zero. For the last case left is 7 - 15 = -8 and top is 10
        // - 10.5 = -0.5, which becomes 0, so output pixel (0, 0) is compared with column 8, row 0
        // of the stretch.
        const int left = static_cast<int>(c.center.x - c.size.x * 0.5f);
        const int top = static_cast<int>(c.center.y - c.size.y * 0.5f);
        int wrong = 0;
        for (int y = 0; y < c.output.h; ++y) {
            for (int x = 0; x < c.output.w; ++x) {
                const bool covered = x >= left && x < left + stretch.w && y >= top && y < top + stretch.h;
                const auto* row = static_cast<const uint32_t*>(to->pixels) + (y - top) * (to->pitch / 4);
                const uint32_t expected = covered ? row[x - left] : 0xFFFFFFFFu;
                // Counts each pixel that differs but describes only the first three, since the
                // largest output has 921600 of them.
                if (drawn[static_cast<size_t>(y * c.output.w + x)] != expected && ++wrong <= 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << std::hex << ": " << drawn[y * c.output.w + x]
                                  << " instead of " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(to);
        SDL_FreeSurface(from);
    }
}

}  // namespace
}  // namespace leapling
