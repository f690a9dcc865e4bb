/*
 * Splits a picture into few rectangles by how its alpha covers them. Of answers from a cache and
 * calls Cut on the first request for a source rectangle. Cut walks the source in rows of cells,
 * classifies each cell with CoverOf, joins equal neighbours into runs, and lengthens a piece from
 * the row above when a run matches it exactly.
 */
#include "engine/render/PicturePieces.h"

#include <algorithm>
#include <utility>

namespace leapling {

PicturePieces::PicturePieces(PixelSize size, std::vector<uint8_t> alpha) : size_(size), alpha_(std::move(alpha)) {
    // Makes the buffer match the size that CoverOf indexes by: missing alpha counts as clear,
    // surplus is dropped.
    alpha_.resize(static_cast<size_t>(std::max(0, size_.w * size_.h)));
}

const std::vector<PicturePieces::Piece>& PicturePieces::Of(PixelRect source) {
    const auto key = std::make_tuple(source.x, source.y, source.w, source.h);
    if (const auto known = cut_.find(key); known != cut_.end()) return known->second;
    // References handed out earlier stay valid, because a std::map does not move its entries when
    // it grows.
    return cut_.emplace(key, Cut(source)).first->second;
}

PicturePieces::Cover PicturePieces::CoverOf(int left, int top, int right, int bottom) const {
    bool anyShown = false;
    bool allOpaque = true;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* row = alpha_.data() + static_cast<size_t>(y) * static_cast<size_t>(size_.w);
        for (int x = left; x < right; ++x) {
            anyShown = anyShown || row[x] != 0;
            allOpaque = allOpaque && row[x] == 255;
        }
    }
    if (!anyShown) return Cover::Clear;
    return allOpaque ? Cover::Opaque : Cover::Mixed;
}

std::vector<PicturePieces::Piece> PicturePieces::Cut(PixelRect source) const {
    const int left = std::clamp(source.x, 0, size_.w);
    const int top = std::clamp(source.y, 0, size_.h);
    // The lower limit of left keeps the width from going negative, so a source wholly outside the
    // picture yields no pieces.
    const int right = std::clamp(source.x + source.w, left, size_.w);
    const int bottom = std::clamp(source.y + source.h, top, size_.h);
    std::vector<Piece> pieces;
    // Pieces that reach the previous row of cells, by where they start across and what they are, to grow downwards.
    std::map<std::tuple<int, int, bool>, size_t> open;
    for (int y = top; y < bottom; y += kCell) {
        const int cellBottom = std::min(bottom, y + kCell);
        std::map<std::tuple<int, int, bool>, size_t> reaching;
        // A run of cells of one cover along the row becomes one rectangle.
        int runStart = left;
        Cover run = Cover::Clear;
        const auto close = [&](int runEnd) {
            // Clear runs leave no piece, which also covers the initial run before the first cell
            // is read.
            if (run == Cover::Clear || runEnd <= runStart) return;
            const bool opaque = run == Cover::Opaque;
            const auto key = std::make_tuple(runStart, runEnd, opaque);
            // Start, end and opacity must all match. Opaque cells across x 0 to 16 in rows 0 and 8
            // first give a piece 8 high, which then grows to 16.
            if (const auto above = open.find(key); above != open.end()) {
                pieces[above->second].rect.h = cellBottom - pieces[above->second].rect.y;
                reaching.emplace(key, above->second);
            } else {
                pieces.push_back({{runStart, y, runEnd - runStart, cellBottom - y}, opaque});
                reaching.emplace(key, pieces.size() - 1);
            }
        };
        for (int x = left; x < right; x += kCell) {
            // Cells at the right and bottom edges may be smaller: a source 20 wide has cells of 8,
            // 8 and 4.
            const Cover cover = CoverOf(x, y, std::min(right, x + kCell), cellBottom);
            if (cover == run) continue;
            close(x);
            runStart = x;
            run = cover;
        }
        // The last run has no change of cover to end it.
        close(right);
        // Only pieces touching this row may grow in the next; keeping older ones would stretch a
        // piece across a gap.
        open = std::move(reaching);
    }
    return pieces;
}

}  // namespace leapling
