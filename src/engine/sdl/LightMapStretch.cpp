#include "engine/sdl/LightMapStretch.h"

#include "engine/sdl/PixelMath.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace leapling {
namespace {

constexpr int kWhole = 128;  // weights are 7-bit fractions

// Widens a pixel's four channels to 16 bits each, in the order its bytes lie in memory whichever the byte order.
constexpr uint64_t Spread(uint32_t pixel) {
    const uint64_t wide = pixel;
    return (wide & 0xFFu) | (wide & 0xFF00u) << 8 | (wide & 0xFF0000u) << 16 | (wide & 0xFF000000u) << 24;
}

#if defined(__SSE2__)
// Multiplies eight channels at a time and returns how many it did: the two rows' weighted sums are formed in pairs in
// 32 bits, as SDL's own SSE2 stretch forms them, and the multiply is done in 16 bits.
size_t MultiplyWide(uint8_t* out, const uint16_t* upper, const uint16_t* lower, size_t bytes, int upperWeight,
                    int lowerWeight) {
    const __m128i weights = _mm_set1_epi32(lowerWeight << 16 | upperWeight);
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
        const __m128i down = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
        const __m128i first = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(up, down), weights), 14);
        const __m128i second = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(up, down), weights), 14);
        const __m128i light = _mm_packs_epi32(first, second);
        const __m128i under = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + i));
        const __m128i product = _mm_mullo_epi16(_mm_unpacklo_epi8(under, _mm_setzero_si128()), light);
        const __m128i divided = Div255Lanes(product);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(divided, divided));
    }
    return i;
}

// Filters two columns at a time, each channel a 16-bit lane; returns how many it did.
size_t FilterWide(uint16_t* to, const uint64_t* spread, const LightMapStretch::Tap* taps, size_t count) {
    size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        const LightMapStretch::Tap& left = taps[i];
        const LightMapStretch::Tap& right = taps[i + 1];
        const __m128i first =
            _mm_set_epi64x(static_cast<long long>(spread[right.first]), static_cast<long long>(spread[left.first]));
        const __m128i second =
            _mm_set_epi64x(static_cast<long long>(spread[right.second]), static_cast<long long>(spread[left.second]));
        const __m128i weight = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(left.weight)),
                                                  _mm_set1_epi16(static_cast<short>(right.weight)));
        const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(kWhole), weight);
        const __m128i weighed = _mm_add_epi16(_mm_mullo_epi16(first, rest), _mm_mullo_epi16(second, weight));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i * 4), weighed);
    }
    return i;
}
#endif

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
    top_ = top;
    h_ = h;
    xBegin_ = std::max(0, left);
    const int xEnd = std::min(outputW, left + w);
    columns_.clear();
    for (int x = xBegin_; x < xEnd; ++x) columns_.push_back(AxisTap(map.w, w, x - left));
    bands_.resize(static_cast<size_t>(bands));
    for (Band& band : bands_) {
        band.spread.resize(static_cast<size_t>(map.w));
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
    const uint32_t* source = map_.pixels + static_cast<std::ptrdiff_t>(row) * map_.pitch;
    // The map is multiplied in at full alpha, so the output keeps its own.
    for (int x = 0; x < map_.w; ++x) band.spread[static_cast<size_t>(x)] = Spread(source[x] | 0xFF000000u);
    uint16_t* to = slot.channels.data();
    size_t done = 0;
#if defined(__SSE2__)
    done = FilterWide(to, band.spread.data(), columns_.data(), columns_.size());
#endif
    for (size_t i = done; i < columns_.size(); ++i) {
        const Tap& tap = columns_[i];
        // No lane reaches 128 x 255, so none carries into the next.
        const uint64_t weighed = static_cast<uint64_t>(kWhole - tap.weight) * band.spread[tap.first] +
            static_cast<uint64_t>(tap.weight) * band.spread[tap.second];
        std::memcpy(to + i * 4, &weighed, sizeof weighed);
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
        const int upperWeight = kWhole - tap.weight;
        const int lowerWeight = tap.weight;
        size_t done = 0;
#if defined(__SSE2__)
        done = MultiplyWide(out, upper, lower, bytes, upperWeight, lowerWeight);
#endif
        for (size_t i = done; i < bytes; ++i) {
            const auto light = static_cast<uint32_t>(upperWeight * upper[i] + lowerWeight * lower[i]) >> 14;
            out[i] = static_cast<uint8_t>(Div255(out[i] * light));
        }
    }
}

}  // namespace leapling
