#include "RenderFixture.h"
#include "support/TestEngine.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/TileLayer.h"
#include "engine/content/Tileset.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace leapling::test {
namespace {

// Counts what the renderer asks for, without drawing.
class CountingDevice final : public RenderDevice {
public:
    PixelSize OutputSize() const override { return output; }
    TextureId LoadTexture(const std::filesystem::path&) override { return Make({4, 4}); }
    TextureId CreateTexture(PixelSize size, const std::vector<uint32_t>&, bool) override { return Make(size); }
    TextureId CreateTarget(PixelSize size) override {
        targets.push_back(size);
        return Make(size);
    }
    TextureId CreatePixelTarget(PixelSize size) override {
        pixelTargets.push_back(size);
        return Make(size);
    }
    void DestroyTexture(TextureId) override { ++destroyed; }
    PixelSize TextureSize(TextureId texture) const override { return sizes.at(static_cast<size_t>(texture)); }
    void SetTarget(TextureId) override { clip.reset(); }
    void SetClip(const std::optional<PixelRect>& area) override { clip = area; }
    void Clear(const Color&) override {}
    void DrawQuad(const QuadDraw& quad) override {
        ++quads;
        colors.push_back(quad.color);
        draws.push_back(quad);
        clips.push_back(clip);
    }
    void FillRect(Vector2 topLeft, Vector2 size, const Color& color, BlendMode blend) override {
        fills.push_back({topLeft, size, color, blend, clip});
    }
    void DrawText(const TextDraw&) override {}
    PixelSize MeasureText(const std::filesystem::path&, int, const std::string&) override { return {}; }
    std::vector<uint32_t> ReadPixels() override { return {}; }
    void SavePng(const std::filesystem::path&) override {}
    void Present() override {}
    bool DrawsOnGpu() const override { return gpu; }

    PixelSize output{32, 32};
    bool gpu = false;
    int quads = 0;
    int destroyed = 0;
    std::vector<Color> colors;
    std::vector<QuadDraw> draws;
    std::optional<PixelRect> clip;
    std::vector<std::optional<PixelRect>> clips;  // by draw
    struct Fill {
        Vector2 topLeft;
        Vector2 size;
        Color color;
        BlendMode blend;
        std::optional<PixelRect> clip;
    };
    std::vector<Fill> fills;
    std::vector<PixelSize> targets;
    std::vector<PixelSize> pixelTargets;
    std::vector<PixelSize> sizes;

private:
    TextureId Make(PixelSize size) {
        sizes.push_back(size);
        return static_cast<TextureId>(sizes.size() - 1);
    }
};

class TileAndLightTest : public RenderFixture {
protected:
    // A layer of w x h cells of one 4x4 pixel tile (the quad picture), its bottom-left corner at `origin`.
    TileLayer& Layer(int w, int h, uint32_t gid, Vector3 origin) {
        auto tileset = std::make_shared<Tileset>();
        tileset->image = engine->GetContent().AssetsRoot() / "sprites/test/quad.png";
        tileset->imageWidth = tileset->imageHeight = tileset->tileWidth = tileset->tileHeight = 4;
        tileset->columns = tileset->tileCount = 1;
        SceneObject& object = engine->GetWorld().CreateObject("Tiles");
        object.GetTransform().SetPosition(origin);
        auto& layer = object.AddComponent<TileLayer>();
        layer.SetTiles(w, h, {1, 1}, std::vector<uint32_t>(static_cast<size_t>(w * h), gid), {{1, tileset}});
        return layer;
    }

    Light2D& Light(bool global, Color color, float intensity, Vector3 position = {}) {
        SceneObject& object = engine->GetWorld().CreateObject("Light");
        object.GetTransform().SetPosition(position);
        auto& light = object.AddComponent<Light2D>();
        light.global = global;
        light.color = color;
        light.intensity = intensity;
        light.radius = 1.5f;
        return light;
    }
};

TEST_F(TileAndLightTest, FlipBitsMirrorAndTurnTilesAsTiledShowsThem) {
    struct Case {
        uint32_t flags;
        const char* name;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {0u, "none", kRed, kGreen, kBlue, kWhite},
        {0x80000000u, "horizontal", kGreen, kRed, kWhite, kBlue},
        {0x40000000u, "vertical", kBlue, kWhite, kRed, kGreen},
        {0x20000000u, "diagonal", kRed, kBlue, kGreen, kWhite},
        {0xA0000000u, "diagonal+horizontal", kBlue, kRed, kWhite, kGreen},
        {0x60000000u, "diagonal+vertical", kGreen, kWhite, kRed, kBlue},
        {0xE0000000u, "all three", kWhite, kGreen, kBlue, kRed},
    };
    Camera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileLayer& layer = Layer(1, 1, 1u | c.flags, {-0.5f, -0.5f, 0.0f});
        Draw();
        EXPECT_EQ(Pixel(13, 13), c.topLeft);
        EXPECT_EQ(Pixel(18, 13), c.topRight);
        EXPECT_EQ(Pixel(13, 18), c.bottomLeft);
        EXPECT_EQ(Pixel(18, 18), c.bottomRight);
        layer.GetObject().Destroy();
    }
}

TEST_F(TileAndLightTest, CellZeroIsTheTopLeftOfALayerAnchoredAtItsBottomLeft) {
    Camera();
    TileLayer& layer = Layer(2, 2, 0u, {-1.0f, -1.0f, 0.0f});
    std::vector<uint32_t> gids = {0, 1, 0, 0};  // only the top-right cell
    layer.SetTiles(2, 2, {1, 1}, gids, layer.Tilesets());
    Draw();
    EXPECT_EQ(Pixel(17, 9), kRed);
    EXPECT_EQ(Pixel(9, 17), kBlack);
    EXPECT_EQ(Pixel(9, 9), kBlack);
}

TEST_F(TileAndLightTest, OnlyCellsInViewAreDrawn) {
    CountingDevice counting;
    Renderer countingRenderer(*engine, counting);
    Camera({3.3f, -7.6f, 0.0f});
    Layer(400, 400, 1u, {-200.0f, -200.0f, 0.0f});
    countingRenderer.Draw(engine->GetWorld());
    // The view is 4x4 units; a ring of one cell around it may be drawn for tiles larger than their cell.
    EXPECT_GE(counting.quads, 16);
    EXPECT_LE(counting.quads, 36);
}

TEST_F(TileAndLightTest, PointLightBrightensItsSurroundingsOverTheGlobalLight) {
    auto& camera = *Camera().GetComponent<leapling::Camera>();
    camera.backgroundColor = {1, 1, 1, 1};
    Draw();
    EXPECT_EQ(Pixel(8, 16), kWhite) << "without lights the scene is unlit";

    Light(true, {1, 1, 1, 1}, 0.2f);
    Light(false, {1, 0, 0, 1}, 1.0f, {-1.0f, 0.0f, 0.0f});
    Draw();
    const uint32_t lit = Pixel(8, 16);
    const uint32_t dark = Pixel(28, 16);
    EXPECT_NEAR(static_cast<int>(dark >> 24), 51, 3);
    EXPECT_EQ(dark >> 24, (dark >> 16) & 0xFF) << "the global light is white";
    EXPECT_GT(static_cast<int>(lit >> 24), 240) << std::hex << lit;
    EXPECT_NEAR(static_cast<int>((lit >> 16) & 0xFF), 51, 3) << "the point light is red";
    // Half way to its radius the light is weaker than at its centre but still there.
    const int halfway = static_cast<int>(Pixel(14, 16) >> 24);
    EXPECT_GT(halfway, 51 + 10);
    EXPECT_LT(halfway, static_cast<int>(lit >> 24));
}

TEST_F(TileAndLightTest, LightMapResolutionFollowsTheQualityPreset) {
    CountingDevice counting;
    counting.output = {320, 160};
    Renderer countingRenderer(*engine, counting);
    Camera();
    Light(false, {1, 1, 1, 1}, 1.0f);
    const PixelSize expected[] = {{40, 20}, {80, 40}, {160, 80}, {320, 160}, {320, 160}};
    for (int level = 0; level < 5; ++level) {
        engine->GetGraphics().SetQualityLevel(level);
        EXPECT_EQ(countingRenderer.LightMapSize(counting.output), expected[level]) << "preset " << level;
        countingRenderer.Draw(engine->GetWorld());
        EXPECT_EQ(counting.targets.back(), expected[level]) << "preset " << level;
    }
}

// Lights that cannot reach the view, and views lit by global light alone, take the cheap paths with the same picture.
TEST_F(TileAndLightTest, LightsOutOfViewAndPlainGlobalLightGiveTheSamePicture) {
    auto& camera = *Camera().GetComponent<leapling::Camera>();
    camera.backgroundColor = {1, 1, 1, 1};
    Light(false, {1, 0, 0, 1}, 1.0f, {-1.0f, 0.0f, 0.0f});
    Light2D& global = Light(true, {1, 1, 1, 1}, 0.4f);
    Draw();
    const std::vector<uint32_t> lit = pixels;
    EXPECT_EQ(engine->GetStats().Drawn().lights, 2);

    // A second red light far outside the view is not drawn and changes nothing.
    Light(false, {1, 0, 0, 1}, 1.0f, {40.0f, 0.0f, 0.0f});
    Draw();
    EXPECT_EQ(pixels, lit);
    EXPECT_EQ(engine->GetStats().Drawn().lights, 4) << "two more this frame: the global one and the red one in view";

    // Global light only: every pixel is the background times that light, as the full light map gives it.
    engine->GetWorld().FindObject("Light")->SetActive(false);
    CountingDevice counting;
    counting.output = {320, 160};
    Renderer countingRenderer(*engine, counting);
    countingRenderer.Draw(engine->GetWorld());
    ASSERT_FALSE(counting.targets.empty());
    EXPECT_EQ(counting.targets.back(), (PixelSize{1, 1})) << "a plainly lit view needs a one-pixel light map";
    Draw();
    for (const uint32_t pixel : pixels) ASSERT_EQ(pixel, pixels.front());
    EXPECT_NEAR(static_cast<int>(pixels.front() >> 24), 102, 1);

    // A full white global light changes nothing, so no light map is made at all.
    global.intensity = 1.0f;
    const size_t targets = counting.targets.size();
    countingRenderer.Draw(engine->GetWorld());
    EXPECT_EQ(counting.targets.size(), targets);
    Draw();
    EXPECT_EQ(Pixel(8, 16), kWhite);
}

// The light map keeps its pixels between frames: still lights in a still view are not drawn into it again, and
// any change of a light draws it afresh, with the picture a renderer drawing its first frame gives.
TEST_F(TileAndLightTest, AStillLightMapIsReusedAndRedrawnWhenALightChanges) {
    auto& camera = *Camera().GetComponent<leapling::Camera>();
    camera.backgroundColor = {1, 1, 1, 1};
    Light(true, {1, 1, 1, 1}, 0.3f);
    Light2D& red = Light(false, {1, 0, 0, 1}, 1.0f, {-1.0f, 0.0f, 0.0f});
    CountingDevice counting;
    Renderer countingRenderer(*engine, counting);
    countingRenderer.Draw(engine->GetWorld());
    const int firstFrame = counting.quads;
    countingRenderer.Draw(engine->GetWorld());
    EXPECT_EQ(counting.quads - firstFrame, firstFrame - 1) << "only the multiply: the light's own draw is not repeated";

    Draw();
    const std::vector<uint32_t> still = pixels;
    Draw();
    EXPECT_EQ(pixels, still);

    auto freshPicture = [&] {
        Renderer fresh(*engine, *device);
        fresh.Draw(engine->GetWorld());
        return device->ReadPixels();
    };
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"the light moves",
         [&] {
             red.GetTransform().SetPosition({0.5f, 0.5f, 0.0f});
         }},
        {"the light brightens", [&] { red.intensity = 0.5f; }},
        {"the global light dims", [&] { engine->GetWorld().FindObjectOfType<Light2D>()->intensity = 0.1f; }},
        {"the camera moves",
         [&] {
             camera.GetTransform().SetPosition({0.25f, 0.0f, 0.0f});
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        const int before = counting.quads;
        countingRenderer.Draw(engine->GetWorld());
        EXPECT_EQ(counting.quads - before, firstFrame) << "the map is drawn again";
        Draw();
        EXPECT_NE(pixels, still);
        EXPECT_EQ(pixels, freshPicture());
    }
}

TEST_F(TileAndLightTest, SpritesOutsideTheViewAreNotDrawn) {
    Camera();
    SpriteObject("In", "test/quad", {0.0f, 0.0f, 0.0f});
    SpriteObject("Edge", "test/quad", {2.2f, 0.0f, 0.0f});
    SpriteObject("Out", "test/quad", {9.0f, 0.0f, 0.0f});
    CountingDevice counting;
    Renderer countingRenderer(*engine, counting);
    const int64_t before = engine->GetStats().Drawn().sprites;
    countingRenderer.Draw(engine->GetWorld());
    EXPECT_EQ(engine->GetStats().Drawn().sprites - before, 2) << "the one reaching over the edge is drawn";
    EXPECT_EQ(counting.quads, 2);
}

// A preset's render scale draws the scene smaller and stretches it over the screen: where everything lies on whole
// pixels of the smaller picture, the screen shows what full resolution shows, in blocks of two by two pixels.
TEST_F(TileAndLightTest, ARenderScaleDrawsTheSceneSmallerAndStretchesIt) {
    TestEngineOptions options;
    options.assetsRoot = engine->GetContent().AssetsRoot();
    options.project.pixelsPerUnit = 4.0f;
    options.project.qualityPresets = {{"Half", 1.0f, 0.5f}, {"Full", 1.0f, 1.0f}};
    engine = MakeEngine(std::move(options));
    renderer = std::make_unique<Renderer>(*engine, *device);
    engine->GetGraphics().SetQualityLevel(0);
    EXPECT_EQ(renderer->SceneSize({32, 32}), (PixelSize{16, 16}));
    Camera();
    SpriteObject("Quad", "test/quad", {0.5f, -0.5f, 0.0f});
    engine->GetGraphics().SetQualityLevel(1);
    Draw();
    const std::vector<uint32_t> full = pixels;
    engine->GetGraphics().SetQualityLevel(0);
    Draw();
    EXPECT_EQ(pixels, full);
    for (int y = 0; y < 32; y += 2) {
        for (int x = 0; x < 32; x += 2) {
            ASSERT_EQ(Pixel(x + 1, y), Pixel(x, y)) << x << "," << y;
            ASSERT_EQ(Pixel(x, y + 1), Pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_NE(Pixel(16, 16), kBlack) << "the quad is drawn";
}

TEST_F(TileAndLightTest, OnAGpuTileLayersAreDrawnFromChunksMadeOnceAndRemadeForNewTiles) {
    Camera();
    TileLayer& layer = Layer(20, 20, 1, {-10.0f, -10.0f, 0.0f});
    CountingDevice counting;
    counting.gpu = true;
    Renderer countingRenderer(*engine, counting);
    // The 4x4 unit view lies inside one chunk of 8x8 cells: its 64 tiles are drawn into it once, then it is drawn.
    countingRenderer.Draw(engine->GetWorld());
    EXPECT_EQ(counting.quads, 65);
    ASSERT_EQ(counting.pixelTargets.size(), 1u);
    EXPECT_EQ(counting.pixelTargets[0], (PixelSize{32, 32})) << "8 cells of 4 pixels a side";
    countingRenderer.Draw(engine->GetWorld());
    EXPECT_EQ(counting.quads, 66) << "the kept chunk, one quad";
    EXPECT_EQ(counting.pixelTargets.size(), 1u);

    // New tiles make a new picture; a layer of one tile makes one trimmed to that cell.
    std::vector<uint32_t> one(400, 0);
    one[static_cast<size_t>(10 * 20 + 10)] = 1;
    layer.SetTiles(20, 20, {1, 1}, one, layer.Tilesets());
    countingRenderer.Draw(engine->GetWorld());
    EXPECT_EQ(counting.destroyed, 1);
    ASSERT_EQ(counting.pixelTargets.size(), 2u);
    EXPECT_EQ(counting.pixelTargets[1], (PixelSize{4, 4}));
    EXPECT_EQ(counting.quads, 68);
}

// On a GPU, point lights gathered in a small part of the view: the scene is tinted by the global light, and only the
// box around the lights' squares is drawn again untinted and multiplied, by the map inside the squares and by the
// global light's plain colour around them, each pixel once. Lights spread over the view multiply the whole screen
// that way instead, the scene untinted.
TEST_F(TileAndLightTest, OnAGpuTheLightMapIsMultipliedInOnlyAroundThePointLights) {
    Camera();
    Light(true, {1, 1, 1, 1}, 0.3f);
    // 40 screen pixels a unit: a quad picture is 40 pixels wide and a light's square 20, 10 on the map.
    SpriteObject("NearTheLight", "test/quad", {-1.0f, 0.5f, 0.0f});
    SpriteObject("FarFromIt", "test/quad", {3.0f, 1.5f, 0.0f});
    const struct {
        const char* name;
        std::vector<Vector3> spots;
        int mapDraws;
        std::optional<PixelRect> box;  // on the screen
    } cases[] = {
        {"one light", {{-1.0f, 0.5f, 0.0f}}, 1, PixelRect{110, 50, 20, 20}},
        {"two apart, a third overlapping one",
         {{-1.0f, 0.5f, 0.0f}, {2.0f, -1.0f, 0.0f}, {2.1f, -0.9f, 0.0f}},
         4,
         PixelRect{110, 50, 144, 80}},
        {"spread over the view", {{-3.5f, 1.5f, 0.0f}, {3.5f, -1.5f, 0.0f}}, 2, std::nullopt},
    };
    CountingDevice counting;
    counting.gpu = true;
    counting.output = {320, 160};
    Renderer countingRenderer(*engine, counting);
    engine->GetGraphics().SetQualityLevel(2);  // a light map of half the screen's size
    std::vector<Light2D*> spots;
    for (const auto& lit : cases) {
        SCOPED_TRACE(lit.name);
        for (Light2D* spot : spots) spot->SetEnabled(false);
        spots.clear();
        for (const Vector3& at : lit.spots) {
            spots.push_back(&Light(false, {1, 0, 0, 1}, 1.0f, at));
            spots.back()->radius = 0.25f;
        }
        counting.draws.clear();
        counting.clips.clear();
        counting.fills.clear();
        countingRenderer.Draw(engine->GetWorld());
        const PixelRect region = lit.box.value_or(PixelRect{0, 0, 320, 160});
        std::vector<int> times(320 * 160, 0);
        const auto cover = [&](Vector2 topLeft, Vector2 size) {
            for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(topLeft.y + size.y); ++y) {
                for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(topLeft.x + size.x); ++x) {
                    ++times.at(static_cast<size_t>(y * 320 + x));
                }
            }
        };
        int mapDraws = 0;
        std::vector<std::pair<Color, bool>> pictures;  // the sprites' colours in the order drawn, and if clipped
        for (size_t i = 0; i < counting.draws.size(); ++i) {
            const QuadDraw& quad = counting.draws[i];
            if (quad.blend == BlendMode::Normal) pictures.emplace_back(quad.color, counting.clips[i].has_value());
            if (quad.blend != BlendMode::Multiply) continue;
            EXPECT_EQ(counting.clips[i], lit.box);
            ASSERT_EQ(counting.sizes.at(static_cast<size_t>(quad.texture)), (PixelSize{160, 80}));
            ++mapDraws;
            EXPECT_GT(quad.source.w, 0) << "a part of the map";
            EXPECT_LE(quad.source.w, 22);
            EXPECT_LE(quad.source.h, 22);
            EXPECT_NEAR(quad.size.x, 2.0f * static_cast<float>(quad.source.w), 1e-4f) << "stretched back to the screen";
            cover(quad.center - quad.size * 0.5f, quad.size);
        }
        // The rest is multiplied by the global light's plain colour, filled without reading a picture.
        for (const CountingDevice::Fill& fill : counting.fills) {
            EXPECT_EQ(fill.clip, lit.box);
            if (fill.blend == BlendMode::Copy) {
                EXPECT_EQ(fill.topLeft, (Vector2{static_cast<float>(region.x), static_cast<float>(region.y)}))
                    << "the box cleared to the background before the scene is drawn in it again";
                continue;
            }
            ASSERT_EQ(fill.blend, BlendMode::Multiply);
            EXPECT_FLOAT_EQ(fill.color.r, 0.3f);
            cover(fill.topLeft, fill.size);
        }
        EXPECT_EQ(mapDraws, lit.mapDraws);
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 320; ++x) {
                const bool inside =
                    x >= region.x && x < region.x + region.w && y >= region.y && y < region.y + region.h;
                ASSERT_EQ(times[static_cast<size_t>(y * 320 + x)], inside ? 1 : 0) << x << "," << y;
            }
        }
        using Drawn = std::vector<std::pair<Color, bool>>;
        const Color tinted{0.3f, 0.3f, 0.3f, 1.0f};
        // Both sprites tinted, then again untinted inside the box only the one reaching into it.
        const Drawn expected = lit.box ? Drawn{{tinted, false}, {tinted, false}, {Color{}, true}}
                                       : Drawn{{Color{}, false}, {Color{}, false}};
        EXPECT_EQ(pictures, expected);
    }

    Light2D& spot = *spots.front();
    // A light whose square fills most of the view is multiplied in with the whole map.
    spot.radius = 40.0f;
    counting.draws.clear();
    countingRenderer.Draw(engine->GetWorld());
    ASSERT_FALSE(counting.draws.empty());
    EXPECT_EQ(counting.draws.back().blend, BlendMode::Multiply);
    EXPECT_EQ(counting.draws.back().source.w, 0) << "all of the map";
    EXPECT_EQ(counting.draws.back().size, (Vector2{320.0f, 160.0f}));
}

TEST_F(TileAndLightTest, OnAGpuAPlainlyLitViewTintsItsDrawsInsteadOfMultiplyingAMap) {
    Camera();
    SpriteObject("Quad", "test/quad");
    Light(true, {1.0f, 0.5f, 0.25f, 1.0f}, 1.0f);
    CountingDevice counting;
    counting.gpu = true;
    Renderer countingRenderer(*engine, counting);
    countingRenderer.Draw(engine->GetWorld());
    EXPECT_TRUE(counting.targets.empty()) << "no light map";
    ASSERT_EQ(counting.colors.size(), 1u);
    EXPECT_EQ(counting.colors[0], (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    // A point light in view needs the map again, and the draws keep their own colours.
    Light(false, {1, 1, 1, 1}, 1.0f);
    countingRenderer.Draw(engine->GetWorld());
    EXPECT_FALSE(counting.targets.empty());
    EXPECT_EQ(counting.colors[1], Color{});
}

}  // namespace
}  // namespace leapling::test
