/*
 * Lays out the frames of many sprite sources on one picture of fixed width. Layout comes first:
 * each source becomes a block with a label and wrapped rows of frames, and the blocks are then
 * placed left to right with the same kind of wrapping. Only when the last row is known can the
 * picture's height be set and its pixels allocated. Drawing follows, adding each block's origin to
 * the positions inside it.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace leapling::sprites {

namespace {

constexpr int kSheetWidth = 1280;
constexpr int kMargin = 8;
constexpr int kGap = 4;
constexpr int kLetterScale = 2;
constexpr Rgba kGround{28, 26, 38, 255};
constexpr Rgba kCheckA{58, 56, 72, 255};
constexpr Rgba kCheckB{72, 70, 88, 255};
constexpr Rgba kInk{230, 226, 210, 255};

// A 3x5 pixel font: five rows of three columns per glyph, '#' lit.
struct Glyph {
    char letter;
    std::string_view rows;
};
// Each string is read three characters at a time from the top: 'A' is .#. then #.# then ### then
// #.# then #.#. Letters exist in capitals only.
constexpr std::array<Glyph, 41> kGlyphs = {{
    {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."},
    {'E', "####..##.#..###"}, {'F', "####..##.#..#.."}, {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"},
    {'I', "###.#..#..#.###"}, {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
    {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."},
    {'Q', ".#.#.##.##.#.##"}, {'R', "##.#.###.#.##.#"}, {'S', ".###...#...###."}, {'T', "###.#..#..#..#."},
    {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"},
    {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"},
    {'2', "##...#.#.#..###"}, {'3', "##...#.#...###."}, {'4', "#.##.####..#..#"}, {'5', "####..##...###."},
    {'6', ".###..####.####"}, {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
    {'/', "..#..#.#.#..#.."}, {'_', "............###"}, {'-', "......###......"}, {'.', ".............#."},
    {' ', "..............."},
}};

// Clipped on all four sides, so text may run off the sheet.
void Fill(Picture& sheet, int x0, int y0, int w, int h, Rgba color) {
    for (int y = std::max(0, y0); y < std::min(sheet.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(sheet.width, x0 + w); ++x) sheet.Set(x, y, color);
}

void DrawText(Picture& sheet, int x, int y, std::string_view text) {
    for (char c : text) {
        // The cast to unsigned char is needed because toupper is undefined for negative values. A
        // character without a glyph draws nothing but still takes its place in the line.
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const auto glyph =
            std::find_if(kGlyphs.begin(), kGlyphs.end(), [&](const Glyph& g) { return g.letter == upper; });
        if (glyph != kGlyphs.end()) {
            for (int i = 0; i < 15; ++i) {
                // Index 7 is column 1 of row 2.
                if (glyph->rows[i] == '#')
                    Fill(sheet, x + (i % 3) * kLetterScale, y + (i / 3) * kLetterScale, kLetterScale, kLetterScale,
                         kInk);
            }
        }
        // Three columns of glyph and one of space, 8 pixels at this scale; the label width in
        // LayOut uses the same sum.
        x += 4 * kLetterScale;
    }
}

// A frame drawn at `scale` on a checked ground; the picture's alpha over the ground, rounded.
void DrawFrame(Picture& sheet, int x0, int y0, const Picture& from, int fx, int fy, int fw, int fh, int scale) {
    for (int y = 0; y < fh * scale; ++y) {
        for (int x = 0; x < fw * scale; ++x) {
            // Squares are 8 sheet pixels whatever the scale, and the pattern starts afresh at each
            // frame's corner.
            const Rgba ground = ((x / 8 + y / 8) % 2 == 0) ? kCheckA : kCheckB;
            const Rgba c = from.At(fx + x / scale, fy + y / scale);
            const auto mix = [&](uint8_t top, uint8_t bottom) {
                // Adding 127 rounds to nearest: 201 over 58 at alpha 128 is 33094 / 255, about
                // 129.8, and gives 130. Alpha 0 and 255 return the ground and the picture exactly.
                return static_cast<uint8_t>((top * c.a + bottom * (255 - c.a) + 127) / 255);
            };
            const int px = x0 + x, py = y0 + y;
            // Clips on the right and bottom only, so the origin must not be negative. A picture
            // too wide even at scale 1 is cut off here.
            if (px < sheet.width && py < sheet.height)
                sheet.Set(px, py, Rgba{mix(c.r, ground.r), mix(c.g, ground.g), mix(c.b, ground.b), 255});
        }
    }
}

// Small frames three times their size, wide pictures smaller, so everything reads and fits.
int ScaleFor(int width) {
    // A width of 48 is drawn at 144 and 49 at 98. The usable row is 1264 pixels, so 632 is the
    // last width to be doubled.
    if (width <= 48) return 3;
    return width * 2 <= kSheetWidth - 2 * kMargin ? 2 : 1;
}

struct Placement {
    // Points into the caller's list, which must stay in place until the drawing is done.
    const SpriteSource* source;
    int fx, fy, fw, fh, scale;
    // These stay relative to the block; BuildContactSheet adds the origin as it draws.
    int x, y;  // within its block, then on the sheet
};

// One source's label and frames, laid out from its own top-left corner.
struct Block {
    const SpriteSource* source;
    std::vector<Placement> frames;
    int width = 0, height = 0;
};

constexpr int kLabelHeight = 5 * kLetterScale + kGap;

Block LayOut(const SpriteSource& source) {
    // The width starts as the label's, so a long name over narrow frames does not run into the
    // next block.
    Block block{&source, {}, static_cast<int>(source.name.size()) * 4 * kLetterScale, kLabelHeight};
    if (source.frames.empty() || source.tileset) {
        block.frames.push_back({&source, 0, 0, source.picture.width, source.picture.height, 0, 0, 0});
    } else {
        for (const Frame& f : source.frames) block.frames.push_back({&source, f.x, f.y, f.w, f.h, 0, 0, 0});
    }
    int x = 0, y = kLabelHeight, rowHeight = 0;
    for (Placement& p : block.frames) {
        p.scale = ScaleFor(p.fw);
        // Frames 48 wide take 144 and a gap of 4, so eight fit and the ninth, from 1184 to 1328,
        // wraps. Testing x > 0 keeps an oversized frame from leaving an empty row before it.
        if (x > 0 && x + p.fw * p.scale > kSheetWidth - 2 * kMargin) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        p.x = x;
        p.y = y;
        x += p.fw * p.scale + kGap;
        rowHeight = std::max(rowHeight, p.fh * p.scale);
        // Leaves out the gap after the last frame.
        block.width = std::max(block.width, x - kGap);
    }
    block.height = y + rowHeight;
    return block;
}

}  // namespace

Picture BuildContactSheet(const std::vector<SpriteSource>& sources) {
    // Blocks flow left to right and wrap; the picture is as tall as that takes.
    std::vector<std::pair<int, int>> origins;
    // Runs in step with the origins: the same index gives a block and its place.
    std::vector<Block> blocks;
    int x = kMargin, y = kMargin, rowHeight = 0;
    for (const SpriteSource& source : sources) {
        blocks.push_back(LayOut(source));
        const Block& block = blocks.back();
        if (x > kMargin && x + block.width > kSheetWidth - kMargin) {
            x = kMargin;
            y += rowHeight + 3 * kGap;
            rowHeight = 0;
        }
        origins.emplace_back(x, y);
        x += block.width + 4 * kGap;
        rowHeight = std::max(rowHeight, block.height);
    }
    // With no sources this is 16 pixels high, just the two margins.
    Picture sheet{kSheetWidth, y + rowHeight + kMargin, {}};
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, kGround);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto [bx, by] = origins[i];
        DrawText(sheet, bx, by, blocks[i].source->name);
        for (const Placement& p : blocks[i].frames)
            DrawFrame(sheet, bx + p.x, by + p.y, p.source->picture, p.fx, p.fy, p.fw, p.fh, p.scale);
    }
    return sheet;
}

}  // namespace leapling::sprites
