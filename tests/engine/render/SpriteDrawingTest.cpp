/*
 * Draws small pictures into a 32x32 offscreen view and compares single pixels with the colours
 * expected for their place, mirroring, rotation, tint, size and order. A test sets up a camera and
 * sprite objects, calls Draw and then reads pixels; those that try several settings keep their
 * objects and draw again for each case. World y runs upward but pixel y runs downward, so moving
 * up in the world lowers the pixel row.
 */
#include "RenderFixture.h"

#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace leapling::test {
namespace {

// Colours of the four quadrants of the 8x8 pixel square a centred 4x4 quad covers (pixels 12 to 19).
struct Quadrants {
    uint32_t topLeft, topRight, bottomLeft, bottomRight;
};

class SpriteDrawingTest : public RenderFixture {
protected:
    // Each sample lies one pixel in from a corner of the square, inside its own 4x4 quadrant: 13
    // falls in 12 to 15 and 18 in 16 to 19.
    Quadrants Centre() const { return {Pixel(13, 13), Pixel(18, 13), Pixel(13, 18), Pixel(18, 18)}; }
};

// A failed comparison prints these numbers in decimal, so the actual colour is added in hex, where
// red, green, blue and alpha can be read off as two digits each.
void ExpectQuadrants(const Quadrants& actual, const Quadrants& expected) {
    EXPECT_EQ(actual.topLeft, expected.topLeft) << std::hex << actual.topLeft;
    EXPECT_EQ(actual.topRight, expected.topRight) << std::hex << actual.topRight;
    EXPECT_EQ(actual.bottomLeft, expected.bottomLeft) << std::hex << actual.bottomLeft;
    EXPECT_EQ(actual.bottomRight, expected.bottomRight) << std::hex << actual.bottomRight;
}

TEST_F(SpriteDrawingTest, WholePictureLandsOnItsPixelsAroundTheObject) {
    Camera();
    SpriteObject("Quad", "test/quad");
    Draw();
    ExpectQuadrants(Centre(), {kRed, kGreen, kBlue, kWhite});
    // Exactly 8x8 pixels: the rows and columns just outside are background.
    for (int i = 12; i < 20; ++i) {
        EXPECT_EQ(Pixel(11, i), kBlack);
        EXPECT_EQ(Pixel(20, i), kBlack);
        EXPECT_EQ(Pixel(i, 11), kBlack);
        EXPECT_EQ(Pixel(i, 20), kBlack);
    }
}

TEST_F(SpriteDrawingTest, CameraPositionShiftsTheScene) {
    Camera({1.0f, 1.0f, -10.0f});
    SpriteObject("Quad", "test/quad");
    Draw();
    // The quad sits one unit (8 pixels) left of and below the view's centre.
    EXPECT_EQ(Pixel(5, 21), kRed);
    // The quad's centre moves from (16, 16) to (8, 24), so it covers x 4 to 11 and y 20 to 27, and
    // (13, 13) becomes bare background.
    EXPECT_EQ(Pixel(10, 26), kWhite);
    EXPECT_EQ(Pixel(13, 13), kBlack);
}

TEST_F(SpriteDrawingTest, FlipsAndNegativeScaleMirrorThePicture) {
    struct Case {
        bool flipX, flipY;
        Vector3 scale;
        Quadrants expected;
    };
    const Case cases[] = {
        {true, false, {1, 1, 1}, {kGreen, kRed, kWhite, kBlue}},
        {false, true, {1, 1, 1}, {kBlue, kWhite, kRed, kGreen}},
        {true, true, {1, 1, 1}, {kWhite, kBlue, kGreen, kRed}},
        {false, false, {-1, 1, 1}, {kGreen, kRed, kWhite, kBlue}},
        {true, false, {-1, 1, 1}, {kRed, kGreen, kBlue, kWhite}},  // two mirrorings cancel
    };
    Camera();
    SceneObject& quad = SpriteObject("Quad", "test/quad");
    auto* sprite = quad.GetComponent<SpriteRenderer>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY << " scale.x " << c.scale.x);
        // Both flips and the scale are set for every case, so nothing carries over from the one
        // before.
        sprite->flipX = c.flipX;
        sprite->flipY = c.flipY;
        quad.GetTransform().SetLocalScale(c.scale);
        Draw();
        ExpectQuadrants(Centre(), c.expected);
    }
}

TEST_F(SpriteDrawingTest, RotationTurnsCounterClockwiseAboutThePivot) {
    Camera();
    SpriteObject("Quad", "test/quad").GetTransform().SetEulerAngles({0, 0, 90});
    Draw();
    // A quarter turn takes green from top right to top left and red from top left to bottom left.
    // Turning the other way would put blue at the top left.
    ExpectQuadrants(Centre(), {kGreen, kWhite, kRed, kBlue});
}

TEST_F(SpriteDrawingTest, SheetFramePivotIsPlacedOnTheObject) {
    Camera();
    // The "Corner" frame has its pivot at its bottom-left: the picture extends up and right of the centre.
    SpriteObject("Quad", "test/quad#Corner");
    Draw();
    // With its bottom-left corner on the view's centre, the frame covers x 16 to 23 and y 8 to 15,
    // red in the upper left quarter and white in the lower right.
    EXPECT_EQ(Pixel(17, 9), kRed);
    EXPECT_EQ(Pixel(22, 14), kWhite);
    EXPECT_EQ(Pixel(13, 13), kBlack);
    // Mirrored, the pivot stays put and the picture extends to the left instead.
    engine->GetWorld().FindObject("Quad")->GetComponent<SpriteRenderer>()->flipX = true;
    Draw();
    // The frame now covers x 8 to 15 with its columns swapped: red in 12 to 15, white in 8 to 11.
    EXPECT_EQ(Pixel(14, 9), kRed);
    EXPECT_EQ(Pixel(9, 14), kWhite);
}

TEST_F(SpriteDrawingTest, ColourTintsAndFadesThePicture) {
    Camera();
    SpriteObject("Quad", "test/quad").GetComponent<SpriteRenderer>()->color = {0.5f, 1.0f, 0.0f, 1.0f};
    Draw();
    // White times the tint gives 0.5 * 255 = 127.5 for red, stored as 0x80, with full green and no
    // blue. The red quadrant keeps just its halved red.
    EXPECT_EQ(Pixel(18, 18), 0x80FF00FFu);
    EXPECT_EQ(Pixel(13, 13), 0x800000FFu);
    engine->GetWorld().FindObject("Quad")->GetComponent<SpriteRenderer>()->color = {1.0f, 1.0f, 1.0f, 0.5f};
    Draw();
    // Half-transparent white over black leaves about 127.5 in the top byte, which is red; the
    // margin of 2 leaves room for rounding in the blend.
    EXPECT_NEAR(static_cast<int>(Pixel(18, 18) >> 24), 128, 2);
}

TEST_F(SpriteDrawingTest, SortingOrderThenCreationOrderDecidesWhatIsOnTop) {
    struct Case {
        int firstOrder, secondOrder;
        uint32_t expected;
    };
    // "First" is red and made first; "Second" is green.
    const Case cases[] = {{0, 0, kGreen}, {1, 0, kRed}, {0, 1, kGreen}, {-5, -6, kRed}};
    Camera();
    auto* first = SpriteObject("First", "test/quad#Red").GetComponent<SpriteRenderer>();
    auto* second = SpriteObject("Second", "test/quad#Green").GetComponent<SpriteRenderer>();
    for (const Case& c : cases) {
        first->sortingOrder = c.firstOrder;
        second->sortingOrder = c.secondOrder;
        Draw();
        // Both objects stand at the origin and their pictures overlap here, so this pixel shows
        // the one drawn last. At equal orders that is the second; at -5 against -6 it is the
        // first, whose order is higher.
        EXPECT_EQ(Pixel(16, 16), c.expected) << c.firstOrder << " vs " << c.secondOrder;
    }
}

TEST_F(SpriteDrawingTest, SwitchedOffRenderersAndMissingPicturesDrawNothing) {
    Camera();
    SpriteObject("Hidden", "test/quad").GetComponent<SpriteRenderer>()->SetEnabled(false);
    SpriteObject("Missing", "test/nothing-here");
    SpriteObject("BadFrame", "test/quad#Purple");
    Draw();
    EXPECT_EQ(Pixel(16, 16), kBlack);
    std::vector<std::string> logged;
    for (const GameEvent& event : engine->GetEvents().Events()) {
        if (event.type == "log") logged.push_back(event.name);
    }
    // The switched-off renderer names a picture that exists and logs nothing; the other two log in
    // the order they were made. Stopping here on a wrong count keeps the indexing below within the
    // list.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("nothing-here.png"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("no frame Purple"), std::string::npos) << logged[1];
    Draw();  // reported once, not every frame
    EXPECT_EQ(std::count_if(engine->GetEvents().Events().begin(), engine->GetEvents().Events().end(),
                            [](const GameEvent& event) { return event.type == "log"; }),
              2);
}

// The software device keeps pictures pre-scaled per drawn size and mirroring; each size and mirroring of one picture
// in turn must still land on its own pixels, whole factors or not.
TEST_F(SpriteDrawingTest, EachSizeAndMirroringOfAPictureLandsOnItsPixels) {
    struct Case {
        float scale;
        bool flipX;
        int side;  // pixels
    };
    // Scales 1 and 2 come both plain and mirrored, and the first case returns at the end, so a
    // kept picture reused for the wrong size or mirroring shows up as wrong pixels. At 1.25 the 4
    // picture pixels cover 10, a factor of 2.5.
    const Case cases[] = {{1.0f, false, 8},   {2.0f, false, 16}, {1.5f, true, 12}, {1.0f, true, 8},
                          {1.25f, false, 10}, {2.0f, true, 16},  {1.0f, false, 8}};
    Camera();
    SceneObject& quad = SpriteObject("Quad", "test/quad");
    auto* sprite = quad.GetComponent<SpriteRenderer>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " flipX " << c.flipX);
        sprite->flipX = c.flipX;
        quad.GetTransform().SetLocalScale({c.scale, c.scale, 1.0f});
        Draw();
        // The view's centre lies between pixels 15 and 16, and each side is even, so it halves
        // exactly: 10 gives first = 11 and last = 20.
        const int first = 16 - c.side / 2;
        const int last = 16 + c.side / 2 - 1;
        EXPECT_EQ(Pixel(first, first), c.flipX ? kGreen : kRed);
        // Pixels 15 and 16 touch the seam between the left and right halves, so a seam one pixel
        // off fails here even when the outer corners are right.
        EXPECT_EQ(Pixel(15, 15), c.flipX ? kGreen : kRed);
        EXPECT_EQ(Pixel(16, 15), c.flipX ? kRed : kGreen);
        EXPECT_EQ(Pixel(last, last), c.flipX ? kBlue : kWhite);
        EXPECT_EQ(Pixel(first - 1, first), kBlack);
        EXPECT_EQ(Pixel(last + 1, last), kBlack);
        EXPECT_EQ(Pixel(last, last + 1), kBlack);
    }
}

}  // namespace
}  // namespace leapling::test
