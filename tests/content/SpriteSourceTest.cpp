// The sprite generator's reading of palettes and text-grid sources, and its PNG writer.

#include "ContactSheet.h"
#include "PngWriter.h"
#include "SpriteOutputs.h"
#include "SpriteSource.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace leapling::sprites {
namespace {

// Parsed once and handed out by reference for the rest of the run. Three letters cover the cases
// the tests need: an opaque dark, an opaque red, and h, whose last two digits 80 give it an alpha
// of 128. The full stop has no entry because it stands for a transparent pixel.
const Palette& TestPalette() {
    static const Palette palette = Palette::Parse("k outline #101010\nr red #ff0000\nh half #00ff0080\n", "test.txt");
    return palette;
}

// The path and the name given here come back in the results: errors start with art/thing.txt and
// icon files are called thing.png. A text with a 'from' line needs a lookup passed in, since that
// is how the named source is found.
SpriteSource Read(const std::string& text, const SpriteSource::Lookup& lookup = nullptr) {
    return SpriteSource::Parse(text, "art/thing.txt", "thing", TestPalette(), lookup);
}

// Returns the error's text instead of letting it escape. A text that parses without error yields
// "(no error)", which matches none of the expected messages, so the case fails and prints why.
// Only runtime_error is caught; an exception of another type fails the test by itself.
std::string ErrorOf(const std::string& text) {
    try {
        // The lambda's return type has to be spelled out: its body only throws, so the deduced
        // type would be void, which does not fit a lookup that returns a reference.
        Read(text, [](const std::string& name) -> const SpriteSource& {
            throw std::runtime_error("there is no source named '" + name + "'");
        });
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(SpriteSourceTest, MalformedSourcesNameTheFileAndLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"grid\nkk\nk\n", "art/thing.txt:3: this row is 1 pixels wide, the first row 2"},
        {"# note\ngrid\nkQ\n", "art/thing.txt:3: column 2: the letter 'Q' is not in the palette"},
        {"size 2x2\nframes A B C\ngrid\nkkkk\nkkkk\n", "art/thing.txt:2: 3 frame names for a grid of 2 frames"},
        {"size 3x2\nframes A\ngrid\nkkkk\nkkkk\n",
         "art/thing.txt:4: the grid is 4x2, not a whole number of 3x2 frames"},
        {"frame A 1 0 2 2\ngrid\nkk\nkk\n", "art/thing.txt:1: the frame 'A' reaches outside the 2x2 grid"},
        {"size 1x1\nframes A*1 A0\ngrid\nkk\n", "art/thing.txt:2: two frames are named 'A0'"},
        {"pivot 0.5 2\ngrid\nk\n", "art/thing.txt:1: expected a number from 0 to 1, got '2'"},
        {"colour red\ngrid\nk\n", "art/thing.txt:1: unknown line 'colour'"},
        {"from other\n", "art/thing.txt:1: there is no source named 'other'"},
        {"size 1x1\n", "art/thing.txt:1: no 'grid' line followed by rows of pixels"},
        {"size 1x1\ntileset\nterrain G 0:01x1\ngrid\nk\n", "art/thing.txt:3: expected TILE:CORNERS with four 0s or 1s"},
        {"size 1x1\ntileset\nterrain G 3:1111\ngrid\nk\n", "the terrain names tile 3 of 1"},
    };
    // A substring search, because the expected texts may leave out part of the message: the last
    // case gives only the words about the tile, with no file or line.
    for (const auto& c : cases) EXPECT_NE(ErrorOf(c.text).find(c.message), std::string::npos) << ErrorOf(c.text);
}

// The full stop is refused as a letter because grids already use it for transparent pixels, and
// #10101 has five digits where a colour takes six, or eight with alpha.
TEST(SpriteSourceTest, BadPaletteLinesNameTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"k outline #101010\nk again #202020\n", "pal.txt:2: the letter 'k' is already 'outline'"},
        {"k outline #10101\n", "pal.txt:1: '#10101' is not a colour"},
        {". clear #000000\n", "pal.txt:1: the letter '.' must be one printable character"},
        {"k outline\n", "pal.txt:1: expected 'LETTER NAME #RRGGBB[AA]'"},
    };
    for (const auto& c : cases) {
        try {
            Palette::Parse(c.text, "pal.txt");
            // Reached only when Parse accepts a bad line. Without it such a case would skip the
            // catch block and pass unnoticed. It records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// The grid is 4x2 pixels and a frame 2x1, so there are two columns and two rows of frames: Run0 at
// (0,0), Run1 at (2,0), Run2 at (0,1) and Wall at (2,1). Run*3 stands for the three numbered
// names.
TEST(SpriteSourceTest, FramesAreCutLeftToRightThenDownAndSwapsRecolourACopy) {
    const SpriteSource base = Read("size 2x1\npivot 0.5 0\nframes Run*3 Wall\ngrid\nkr.r\nrhkk\n");
    ASSERT_EQ(base.frames.size(), 4u);
    EXPECT_EQ(base.frames[2].name, "Run2");
    EXPECT_EQ(base.frames[2].x, 0);
    EXPECT_EQ(base.frames[2].y, 1);
    EXPECT_EQ(base.frames[3].name, "Wall");
    EXPECT_EQ(base.frames[3].pivotY, 0.0);
    // The third letter of the top row is a full stop, which reads as a pixel with all four
    // channels zero.
    EXPECT_EQ(base.picture.At(2, 0), (Rgba{}));

    const auto lookup = [&](const std::string&) -> const SpriteSource& { return base; };
    // Both exchanges apply to the original letters at once. Done one after the other, r to k and
    // then k to r would turn both letters into r. The h at (1,1) is in neither pair and keeps its
    // colour and alpha.
    const SpriteSource copy = Read("from base\nswap rk kr\n", lookup);
    EXPECT_EQ(copy.frames.size(), 4u);
    EXPECT_EQ(copy.picture.At(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(copy.picture.At(1, 0), (Rgba{16, 16, 16, 255}));
    EXPECT_EQ(copy.picture.At(1, 1), (Rgba{0, 255, 0, 128}));
    EXPECT_NE(FrameListJson(copy).find("\"name\": \"Wall\""), std::string::npos);
    EXPECT_EQ(copy.frames[1].pivotY, 0.0);
    // A copy takes its frames' pivots from the base, as the line above shows with 0, unless it has
    // a pivot line of its own, which then replaces them.
    EXPECT_EQ(Read("from base\npivot 0.5 1\n", lookup).frames[1].pivotY, 1.0);
}

TEST(SpriteSourceTest, WrittenPngsDecodeToTheSamePixels) {
    const SpriteSource source = Read("grid\nkr.\nh.r\n");
    std::vector<uint8_t> png = EncodePng(source.picture);
    // Encoding must give the same bytes each time, since the tests of the committed files below
    // compare whole files and not decoded pixels.
    EXPECT_EQ(png, EncodePng(source.picture));
    // SDL reads the bytes in place, so png has to stay alive during the load. The final 1 makes
    // the loader close the stream itself.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader may return another pixel layout, so the picture is converted to one whose bytes
    // are red, green, blue, alpha in memory order on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->w, 3);
    ASSERT_EQ(rgba->h, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Rows are pitch bytes apart, which can be more than the width times four. Pixel (2,1)
            // therefore starts at pitch + 8.
            const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), source.picture.At(x, y)) << x << "," << y;
        }
    }
    SDL_FreeSurface(rgba);
}

// The source is 2x2, so size 2 is a plain copy and size 6 turns each source pixel into a 3x3
// block: icon pixel (4,1) comes from source pixel (1,0).
TEST(SpriteSourceTest, IconsAreEnlargedPixelForPixelIntoTheIconThemeLayout) {
    const SpriteSource source = Read("grid\nkr\n.h\n");
    const std::vector<IconFile> icons = IconFiles(source, {2, 6});
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].file.generic_string(), "2x2/apps/thing.png");
    EXPECT_EQ(icons[1].file.generic_string(), "6x6/apps/thing.png");
    EXPECT_EQ(icons[0].picture.pixels, source.picture.pixels);
    ASSERT_EQ(icons[1].picture.width, 6);
    ASSERT_EQ(icons[1].picture.height, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(icons[1].picture.At(x, y), source.picture.At(x / 3, y / 3)) << x << "," << y;

    EXPECT_EQ(ParseIconSizes("16,32,48"), (std::vector<int>{16, 32, 48}));
    const auto errorOf = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const std::runtime_error& error) {
            // Copied into a string because the text behind what() goes away with the exception.
            return std::string(error.what());
        }
        return std::string("(no error)");
    };
    EXPECT_EQ(errorOf([&] { IconFiles(source, {3}); }), "thing: 3 is not a whole multiple of its 2 pixels");
    // Six is a multiple of both 3 and 2, so the shape is the only thing left to refuse.
    EXPECT_EQ(errorOf([] { IconFiles(Read("grid\nkrk\n.h.\n"), {6}); }), "thing: an icon must be square, not 3x2");
    for (const char* bad : {"", "16,,32", "16,big", "0", "-16", "4096"})
        EXPECT_NE(errorOf([bad] { ParseIconSizes(bad); }).find("--icon-sizes"), std::string::npos) << bad;
}

// The committed desktop icons are what the icon source draws at every size the build asks for.
TEST(SpriteSourceTest, CommittedIconsMatchTheirSource) {
    const auto sources = LoadSourceFolder(LEAPLING_ICON_SOURCES, Palette::Load(LEAPLING_SPRITE_PALETTE));
    // An empty folder would make the loops below run zero times and the test pass without
    // comparing anything.
    ASSERT_FALSE(sources.empty());
    for (const SpriteSource& source : sources) {
        for (const IconFile& icon : IconFiles(source, ParseIconSizes(LEAPLING_ICON_SIZES))) {
            // Opened as binary so no byte is translated. If the file is missing the stream yields
            // nothing, and the comparison below fails with the icon's name.
            std::ifstream in(std::filesystem::path(LEAPLING_ICONS) / icon.file, std::ios::binary);
            const std::vector<uint8_t> committed{std::istreambuf_iterator<char>(in), {}};
            // Compared inside EXPECT_TRUE so that a mismatch prints the message and not two long
            // lists of bytes.
            EXPECT_TRUE(committed == EncodePng(icon.picture)) << icon.file << " is not what its source draws";
        }
    }
}

// The committed sheets are what their sources give today: a source changed without regenerating, or a sheet
// left behind by a removed source, shows here.
TEST(SpriteSourceTest, CommittedSheetsMatchTheirSources) {
    namespace fs = std::filesystem;
    const fs::path sprites = fs::path(LEAPLING_SOURCE_ASSETS) / "sprites";
    const auto sources = LoadSourceFolder(LEAPLING_SPRITE_SOURCES, Palette::Load(LEAPLING_SPRITE_PALETTE));
    // Collected in the first loop for the second one, which checks the other direction: first that
    // each source has its sheet, then that each sheet has its source.
    std::set<std::string> names;
    for (const SpriteSource& source : sources) {
        names.insert(source.name);
        std::ifstream in(sprites / (source.name + ".png"), std::ios::binary);
        const std::vector<uint8_t> committed{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(committed == EncodePng(source.picture)) << source.name << ".png is not what its source draws";
    }
    for (const auto& entry : fs::recursive_directory_iterator(sprites)) {
        if (entry.path().extension() != ".png") continue;
        // The path below the sprites folder without its extension, with forward slashes on any
        // platform, so that a sheet in a/b.png is looked up as a/b, the form source names take.
        const std::string name = entry.path().lexically_relative(sprites).replace_extension().generic_string();
        EXPECT_TRUE(names.count(name)) << name << ".png has no source in tools/sprites/art";
    }
    // The docs folder lies beside the assets folder. The assets path must not end in a slash, or
    // parent_path() would strip only the slash.
    std::ifstream in(fs::path(LEAPLING_SOURCE_ASSETS).parent_path() / "docs" / "contact-sheet.png", std::ios::binary);
    const std::vector<uint8_t> sheet{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(sheet == EncodePng(BuildContactSheet(sources))) << "docs/contact-sheet.png is out of date";
}

}  // namespace
}  // namespace leapling::sprites
