#pragma once

#include <cstdint>
#include <vector>

namespace leapling {

// Multiplies the output by a light map stretched smoothly over it, in one pass and bit for bit as SDL's software
// renderer would stretch the map (its linear filter, SSE2 flavour) and then multiply it in. Rows of the output can be
// done in any order and at once on several threads, each with its own band's scratch rows.
class LightMapStretch {
public:
    // What one destination pixel of an axis reads: `weight` 128ths of `second` and the rest of `first`.
    struct Tap {
        int first = 0;
        int second = 0;
        int weight = 0;
    };
    // 32-bit pixels, `pitch` pixels from one row to the next.
    struct Pixels {
        const uint32_t* pixels = nullptr;
        int pitch = 0;
        int w = 0;
        int h = 0;
    };

    // Lays the map out stretched to `w` x `h` pixels with its top-left at (`left`, `top`) of an output `outputW`
    // pixels wide; `bands` is how many bands of rows are multiplied at once. The map's pixels must stay put until the
    // last MultiplyRows.
    void Prepare(Pixels map, int left, int top, int w, int h, int outputW, int bands);
    // Multiplies the output rows from `first` up to `end` (clipped to the stretch) whose pixels start at `output`.
    void MultiplyRows(uint32_t* output, int pitch, int first, int end, int band);

private:
    // A map row already filtered across, per channel, weights not yet divided out.
    struct FilteredRow {
        int row = -1;
        std::vector<uint16_t> channels;
    };
    struct Band {
        FilteredRow rows[2];
        std::vector<uint64_t> spread;  // the map row being filtered, each channel widened to 16 bits
    };

    static Tap AxisTap(int from, int to, int i);
    const uint16_t* Filtered(Band& band, int row, int keep);

    Pixels map_;
    int top_ = 0;
    int h_ = 0;
    std::vector<Tap> columns_;  // for the output columns the stretch covers, from the first
    int xBegin_ = 0;
    std::vector<Band> bands_;
};

}  // namespace leapling
