#pragma once

#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace leapling {

// A picture cut into rectangles that hold every pixel of it that is not clear, each wholly opaque or not: a GPU
// draws a large picture (a parallax backdrop, mostly sky) as its pieces, skipping the clear ones and copying the
// opaque ones without blending, which gives the same pixels for far less fill.
class PicturePieces {
public:
    struct Piece {
        PixelRect rect;  // in the picture's pixels, inside the source it was cut from
        bool opaque = false;
        bool operator==(const Piece&) const = default;
    };

    // Pieces are cut from squares of this many pixels a side, counted from the source's top-left.
    static constexpr int kCell = 8;

    // The picture's alpha, row by row from the top.
    PicturePieces(PixelSize size, std::vector<uint8_t> alpha);

    // The pieces of a rectangle of the picture (clipped to it), cut once and kept.
    const std::vector<Piece>& Of(PixelRect source);

private:
    enum class Cover { Clear, Mixed, Opaque };
    Cover CoverOf(int left, int top, int right, int bottom) const;
    std::vector<Piece> Cut(PixelRect source) const;

    PixelSize size_;
    std::vector<uint8_t> alpha_;
    std::map<std::tuple<int, int, int, int>, std::vector<Piece>> cut_;
};

}  // namespace leapling
