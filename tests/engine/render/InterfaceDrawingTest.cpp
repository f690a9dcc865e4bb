/*
 * Draws canvas widgets, in some tests over a scene sprite, and reads single pixels back to check
 * order, stretching, fading and text placement. The fixture makes a canvas for each test, and
 * Widget hangs rectangles under it or under another widget. Changes to objects show in the pixels
 * only after another Draw, so each step draws before it reads.
 */
#include "RenderFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace leapling::test {
namespace {

// A 32x32 canvas on the 32x32 screen: canvas units are pixels.
class InterfaceDrawingTest : public RenderFixture {
protected:
    InterfaceDrawingTest() {
        canvas = &engine->GetWorld().CreateObject("Canvas");
        canvas->AddComponent<Canvas>().referenceResolution = {32, 32};
        canvas->AddComponent<RectTransform>();
    }

    // With anchors and pivot at (0, 0), `position` is the offset from the parent's own corner,
    // whatever the parent's size. A null parent means the canvas.
    SceneObject& Widget(const std::string& name, Vector2 position, Vector2 size, SceneObject* parent = nullptr) {
        SceneObject& object = engine->GetWorld().CreateObject(name, &(parent ? parent : canvas)->GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.position = position;
        rect.size = size;
        return object;
    }

    SceneObject* canvas = nullptr;
};

TEST_F(InterfaceDrawingTest, ImagesFillTheirRectanglesOverTheSceneChildrenOnTop) {
    Camera();
    SpriteObject("Quad", "test/quad");
    Widget("Panel", {10, 10}, {12, 12}).AddComponent<Image>().color = {0, 0, 1, 1};
    // Its position counts from the panel: 10 + 4 = 14, so it covers pixels 14 to 17 and (15, 15)
    // lies inside. The panel covers 10 to 21, which makes 9 the first pixel outside.
    SceneObject& badge = Widget("Badge", {4, 4}, {4, 4}, engine->GetWorld().FindObject("Panel"));
    badge.AddComponent<Image>().color = {0, 1, 0, 1};
    Draw();
    EXPECT_EQ(Pixel(10, 10), kBlue);
    EXPECT_EQ(Pixel(21, 21), kBlue) << "the interface covers the sprite";
    EXPECT_EQ(Pixel(15, 15), kGreen) << "a child draws over its parent";
    EXPECT_EQ(Pixel(9, 9), kBlack);
    badge.SetActive(false);
    Draw();
    EXPECT_EQ(Pixel(15, 15), kBlue);
}

TEST_F(InterfaceDrawingTest, ImagesWithAPictureStretchItOverTheirRectangle) {
    Image& image = Widget("Icon", {8, 8}, {8, 8}).AddComponent<Image>();
    image.sprite = Sprite("test/quad");  // 4x4: red, green over blue, white
    Draw();
    EXPECT_EQ(Pixel(9, 9), kRed);
    EXPECT_EQ(Pixel(14, 9), kGreen);
    EXPECT_EQ(Pixel(9, 14), kBlue);
    EXPECT_EQ(Pixel(14, 14), kWhite);
    EXPECT_EQ(Pixel(16, 16), kBlack);
}

// A screen cover faded out, a label at no alpha and a sprite faded to nothing change no pixel, so they cost no draw.
TEST_F(InterfaceDrawingTest, WhatIsFadedOutCompletelyIsNotDrawn) {
    Camera();
    SpriteObject("Quad", "test/quad");
    Draw();
    const uint32_t shown = Pixel(16, 16);
    // The counter keeps adding up over draws, so the cost of a frame is a difference. This second,
    // unchanged Draw gives the baseline.
    const int64_t callsBefore = engine->GetStats().Drawn().drawCalls;
    Draw();
    const int64_t callsAlone = engine->GetStats().Drawn().drawCalls - callsBefore;
    // 0.001 of 255 is about 0.26, which rounds to no alpha at all though the value is not zero.
    SpriteObject("Gone", "test/quad").GetComponent<SpriteRenderer>()->color = {1, 1, 1, 0.001f};
    Widget("Cover", {0, 0}, {32, 32}).AddComponent<Image>().color = {0, 0, 0, 0};
    auto& label = Widget("Label", {0, 8}, {32, 16}).AddComponent<Text>();
    label.text = "Paused";
    label.color = {1, 1, 1, 0};
    const int64_t callsBeforeFaded = engine->GetStats().Drawn().drawCalls;
    Draw();
    EXPECT_EQ(engine->GetStats().Drawn().drawCalls - callsBeforeFaded, callsAlone);
    EXPECT_EQ(Pixel(16, 16), shown);
}

TEST_F(InterfaceDrawingTest, TextIsDrawnInsideItsRectangleInItsColour) {
    auto& label = Widget("Label", {0, 8}, {32, 16}).AddComponent<Text>();
    label.text = "ÁÊ";
    label.fontSize = 14;
    label.color = {1, 0, 0, 1};
    Draw();
    int red = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint32_t pixel = Pixel(x, y);
            if (pixel == kBlack) continue;
            // The label covers rows 8 to 23; accents and glyph edges may reach two rows past it on
            // either side.
            EXPECT_GE(y, 6) << "drawn at " << x << ", " << y;
            EXPECT_LT(y, 26) << "drawn at " << x << ", " << y;
            // The mask picks the green and blue bytes, so darker red on smoothed glyph edges still
            // passes.
            EXPECT_EQ(pixel & 0x00FFFF00u, 0u) << "only red glyphs";
            ++red;
        }
    }
    // Without this, a frame with no text at all would pass the loop above.
    EXPECT_GT(red, 20);
}

}  // namespace
}  // namespace leapling::test
