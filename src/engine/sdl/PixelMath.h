#pragma once

// The arithmetic the software renderer's blending rounds with, shared by the device's own row loops.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace leapling {

// A product of two channels divided by 255 rounding down, without a division.
constexpr uint32_t Div255(uint32_t product) { return (product + 1 + (product >> 8)) >> 8; }

#if defined(__SSE2__)
// The same for each 16-bit lane.
inline __m128i Div255Lanes(__m128i product) {
    const __m128i plusOne = _mm_add_epi16(product, _mm_set1_epi16(1));
    return _mm_srli_epi16(_mm_add_epi16(plusOne, _mm_srli_epi16(product, 8)), 8);
}
#endif

}  // namespace leapling
