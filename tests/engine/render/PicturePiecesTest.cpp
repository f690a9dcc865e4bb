#include "engine/render/PicturePieces.h"

#include <gtest/gtest.h>

#include <random>

namespace leapling {
namespace {

using Piece = PicturePieces::Piece;

// A picture whose alpha is `paint(x, y)`.
template <typename Paint>
std::vector<uint8_t> Picture(PixelSize size, Paint paint) {
    std::vector<uint8_t> alpha;
    for (int y = 0; y < size.h; ++y) {
        for (int x = 0; x < size.w; ++x) alpha.push_back(paint(x, y));
    }
    return alpha;
}

bool Inside(const PixelRect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// Drawing the pieces must give the picture's pixels: every pixel of the source that is not clear lies in exactly
// one piece, pieces stay inside the source, and an opaque piece holds only opaque pixels.
TEST(PicturePiecesTest, ThePiecesHoldEveryShownPixelOnceAndOpaqueOnesOnlyOpaquePixels) {
    std::mt19937 random(3);
    const PixelSize size{61, 45};
    const struct {
        const char* name;
        std::vector<uint8_t> alpha;
        PixelRect source;
    } pictures[] = {
        {"hills",
         Picture(size, [](int x, int y) { return static_cast<uint8_t>(y > 20 + (x % 13) ? 255 : 0); }),
         {0, 0, size.w, size.h}},
        {"soft edges",
         Picture(size, [](int x, int y) { return static_cast<uint8_t>(y * 6 + x % 3); }),
         {0, 0, size.w, size.h}},
        {"speckles",
         Picture(size, [&](int, int) { return static_cast<uint8_t>(random() % 7 == 0 ? 255 : 0); }),
         {0, 0, size.w, size.h}},
        {"a frame of a sheet",
         Picture(size, [](int x, int y) { return static_cast<uint8_t>((x / 5 + y / 3) % 3 * 127); }),
         {13, 7, 30, 29}},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        PicturePieces pieces(size, picture.alpha);
        const std::vector<Piece>& cut = pieces.Of(picture.source);
        for (int y = 0; y < size.h; ++y) {
            for (int x = 0; x < size.w; ++x) {
                const uint8_t alpha = picture.alpha[static_cast<size_t>(y * size.w + x)];
                int holding = 0;
                for (const Piece& piece : cut) {
                    if (!Inside(piece.rect, x, y)) continue;
                    ++holding;
                    EXPECT_TRUE(Inside(picture.source, x, y)) << x << "," << y;
                    if (piece.opaque) {
                        EXPECT_EQ(alpha, 255) << x << "," << y;
                    }
                }
                // A clear pixel may lie in a piece that is not opaque, but in one at most.
                const bool shown = alpha != 0 && Inside(picture.source, x, y);
                EXPECT_EQ(holding, shown ? 1 : holding) << x << "," << y;
                EXPECT_LE(holding, 1) << x << "," << y;
            }
        }
    }
}

// Runs of cells of one kind become one rectangle across and grow down while they keep their place; clear cells
// cost nothing.
TEST(PicturePiecesTest, CellsOfOneKindMergeIntoFewRectangles) {
    constexpr int kCell = PicturePieces::kCell;
    // Four cells across, three down: sky, then a row half ground, then a row of ground.
    const PixelSize size{4 * kCell, 3 * kCell};
    PicturePieces pieces(size, Picture(size, [](int x, int y) {
                             if (y < kCell) return uint8_t{0};
                             if (y < 2 * kCell) return static_cast<uint8_t>(x < 2 * kCell ? 255 : 0);
                             return uint8_t{255};
                         }));
    const std::vector<Piece> expected = {
        {{0, kCell, 2 * kCell, kCell}, true},
        {{0, 2 * kCell, 4 * kCell, kCell}, true},
    };
    EXPECT_EQ(pieces.Of({0, 0, size.w, size.h}), expected);
    const PixelSize tower{3 * kCell, 4 * kCell};
    PicturePieces towers(tower, Picture(tower, [](int x, int) { return static_cast<uint8_t>(x >= kCell ? 255 : 0); }));
    EXPECT_EQ(towers.Of({0, 0, tower.w, tower.h}), (std::vector<Piece>{{{kCell, 0, 2 * kCell, 4 * kCell}, true}}));
    EXPECT_TRUE(PicturePieces(size, std::vector<uint8_t>(static_cast<size_t>(size.w * size.h), 0))
                    .Of({0, 0, size.w, size.h})
                    .empty());
}

}  // namespace
}  // namespace leapling
