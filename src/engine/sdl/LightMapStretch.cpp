#include "engine/sdl/LightMapStretch.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace leapling {
namespace {

constexpr int kWhole = 128;  // weights are 7-bit fractions
constexpr int kAlphaByte = std::endian::native == std::endian::little ? 3 : 0;  // of a 0xAARRGGBB pixel in memory

// A product of two channels divided by 255 rounding down, as the renderer's multiply divides it.
constexpr uint16_t Div255(uint16_t product) { return static_cast<uint16_t>((product + 1 + (product >> 8)) >> 8); }

}  // namespace

// SDL steps through the source in 16.16 fixed point with pixel centres lined up, takes a 7-bit fraction of the step
// as the weight of the next pixel, and repeats the edge pixels beyond the outermost centres.
LightMapStretch::Tap LightMapStretch::AxisTap(int from, int to, int i) {
    const int step = static_cast<int>((static_cast<uint32_t>(from) << 16) / static_cast<uint32_t>(to));
    const int position = (step + 1) / 2 - 0x8000 + i * step;
    if (position < 0) return {0, 0, 0};
    const int index = position >> 16;
    if (index > from - 2) return {from - 1, from - 1, 0};
    return {index, index + 1, (position >> 9) & (kWhole - 1)};
}

void LightMapStretch::Prepare(Pixels map, int left, int top, int w, int h, int outputW, int bands) {
    map_ = map;
    left_ = left;
    top_ = top;
    h_ = h;
    xBegin_ = std::max(0, left);
    const int xEnd = std::min(outputW, left + w);
    columns_.clear();
    for (int x = xBegin_; x < xEnd; ++x) columns_.push_back(AxisTap(map.w, w, x - left));
    bands_.resize(static_cast<size_t>(bands));
    for (Band& band : bands_) {
        for (FilteredRow& row : band.rows) {
            row.row = -1;
            row.channels.resize(columns_.size() * 4);
        }
    }
}

// Filters a map row across into one of the band's two rows, sparing the one holding `keep`. Weighing across first
// and down second gives the same sums as SDL's down-then-across, since neither divides before the end.
const uint16_t* LightMapStretch::Filtered(Band& band, int row, int keep) {
    for (const FilteredRow& kept : band.rows) {
        if (kept.row == row) return kept.channels.data();
    }
    FilteredRow& slot = band.rows[0].row == keep ? band.rows[1] : band.rows[0];
    slot.row = row;
    const auto* source = reinterpret_cast<const uint8_t*>(map_.pixels + static_cast<std::ptrdiff_t>(row) * map_.pitch);
    uint16_t* to = slot.channels.data();
    for (const Tap& tap : columns_) {
        const uint8_t* first = source + tap.first * 4;
        const uint8_t* second = source + tap.second * 4;
        for (int channel = 0; channel < 4; ++channel) {
            to[channel] = static_cast<uint16_t>((kWhole - tap.weight) * first[channel] + tap.weight * second[channel]);
        }
        // The map is multiplied in at full alpha, so the output keeps its own.
        to[kAlphaByte] = kWhole * 255;
        to += 4;
    }
    return slot.channels.data();
}

void LightMapStretch::MultiplyRows(uint32_t* output, int pitch, int first, int end, int band) {
    Band& scratch = bands_[static_cast<size_t>(band)];
    const size_t bytes = columns_.size() * 4;
    for (int y = std::max({first, top_, 0}); y < std::min(end, top_ + h_); ++y) {
        const Tap tap = AxisTap(map_.h, h_, y - top_);
        const uint16_t* upper = Filtered(scratch, tap.first, tap.second);
        const uint16_t* lower = Filtered(scratch, tap.second, tap.first);
        auto* out = reinterpret_cast<uint8_t*>(output + static_cast<std::ptrdiff_t>(y) * pitch + xBegin_);
        const auto upperWeight = static_cast<uint16_t>(kWhole - tap.weight);
        const auto lowerWeight = static_cast<uint16_t>(tap.weight);
        for (size_t i = 0; i < bytes; ++i) {
            // The weighted sum needs 22 bits; its high and low bytes are weighed apart to stay in 16-bit lanes, which
            // gives the same quotient: (256 high + low) >> 14 == (high + (low >> 8)) >> 6.
            const auto high = static_cast<uint16_t>(upperWeight * (upper[i] >> 8) + lowerWeight * (lower[i] >> 8));
            const auto low = static_cast<uint16_t>(upperWeight * (upper[i] & 0xFF) + lowerWeight * (lower[i] & 0xFF));
            const auto light = static_cast<uint16_t>((high + (low >> 8)) >> 6);
            const auto product = static_cast<uint16_t>(out[i] * light);
            out[i] = static_cast<uint8_t>(Div255(product));
        }
    }
}

}  // namespace leapling
