#include "SpriteSource.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace leapling::sprites {

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

class Reader {
public:
    explicit Reader(std::string fileName) : fileName_(std::move(fileName)) {}

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw std::runtime_error(fileName_ + ":" + std::to_string(line) + ": " + what);
    }

    int Int(int line, const std::string& text, int min) const {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < min)
            Fail(line, "expected a whole number of at least " + std::to_string(min) + ", got '" + text + "'");
        return value;
    }

    double Fraction(int line, const std::string& text) const {
        std::istringstream in(text);
        double value = 0;
        char extra = 0;
        if (!(in >> value) || (in >> extra) || value < 0 || value > 1)
            Fail(line, "expected a number from 0 to 1, got '" + text + "'");
        return value;
    }

private:
    std::string fileName_;
};

// "Run*6" -> Run0 .. Run5; a plain word is one name.
void ExpandNames(const Reader& reader, int line, const std::string& word, std::vector<std::string>& names) {
    const auto star = word.find('*');
    if (star == std::string::npos) {
        names.push_back(word);
        return;
    }
    const int count = reader.Int(line, word.substr(star + 1), 1);
    for (int i = 0; i < count; ++i) names.push_back(word.substr(0, star) + std::to_string(i));
}

}  // namespace

std::string ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SpriteSource SpriteSource::Parse(const std::string& text, const std::string& fileName, const std::string& name,
                                 const Palette& palette, const Lookup& lookup) {
    const Reader reader(fileName);
    SpriteSource source;
    source.name = name;
    std::vector<std::string> frameNames;
    int frameNamesLine = 0;
    double pivotX = 0.5, pivotY = 0.5;
    bool pivotGiven = false;
    std::map<char, char> swaps;
    int swapLine = 0;
    const SpriteSource* base = nullptr;
    std::vector<int> rowLines;

    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool inGrid = false;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inGrid) {
            if (line.empty()) continue;
            source.rows.push_back(line);
            rowLines.push_back(number);
            continue;
        }
        const auto words = Words(line);
        if (words.empty() || words[0][0] == '#') continue;
        const std::string& key = words[0];
        const auto expect = [&](size_t count, const char* form) {
            if (words.size() != count) reader.Fail(number, std::string("expected '") + form + "'");
        };
        if (key == "size") {
            expect(2, "size WxH");
            const auto x = words[1].find('x');
            if (x == std::string::npos) reader.Fail(number, "expected 'size WxH', got '" + words[1] + "'");
            source.frameWidth = reader.Int(number, words[1].substr(0, x), 1);
            source.frameHeight = reader.Int(number, words[1].substr(x + 1), 1);
        } else if (key == "pivot") {
            expect(3, "pivot X Y");
            pivotX = reader.Fraction(number, words[1]);
            pivotY = reader.Fraction(number, words[2]);
            pivotGiven = true;
        } else if (key == "frames") {
            if (words.size() < 2) reader.Fail(number, "expected 'frames NAME ...'");
            for (size_t i = 1; i < words.size(); ++i) ExpandNames(reader, number, words[i], frameNames);
            frameNamesLine = number;
        } else if (key == "frame") {
            if (words.size() != 6 && !(words.size() == 9 && words[6] == "pivot"))
                reader.Fail(number, "expected 'frame NAME X Y W H [pivot PX PY]'");
            Frame frame{words[1], reader.Int(number, words[2], 0), reader.Int(number, words[3], 0),
                        reader.Int(number, words[4], 1), reader.Int(number, words[5], 1)};
            if (words.size() == 9) {
                frame.pivotX = reader.Fraction(number, words[7]);
                frame.pivotY = reader.Fraction(number, words[8]);
            }
            source.frames.push_back(frame);
            frameNamesLine = number;
        } else if (key == "tileset") {
            if (words.size() > 2 || (words.size() == 2 && words[1] != "collides"))
                reader.Fail(number, "expected 'tileset' or 'tileset collides'");
            source.tileset = TilesetOptions{};
            source.tileset->collides = words.size() == 2;
        } else if (key == "passable") {
            if (!source.tileset) reader.Fail(number, "'passable' needs a 'tileset' line before it");
            for (size_t i = 1; i < words.size(); ++i) {
                const auto dash = words[i].find('-');
                const int first = reader.Int(number, words[i].substr(0, dash), 0);
                const int last = dash == std::string::npos ? first : reader.Int(number, words[i].substr(dash + 1), first);
                for (int tile = first; tile <= last; ++tile) source.tileset->passable.insert(tile);
            }
        } else if (key == "terrain") {
            if (!source.tileset) reader.Fail(number, "'terrain' needs a 'tileset' line before it");
            if (words.size() < 3) reader.Fail(number, "expected 'terrain NAME TILE:CORNERS ...'");
            source.tileset->terrain = words[1];
            for (size_t i = 2; i < words.size(); ++i) {
                const auto colon = words[i].find(':');
                const std::string corners = colon == std::string::npos ? "" : words[i].substr(colon + 1);
                if (corners.size() != 4 || corners.find_first_not_of("01") != std::string::npos)
                    reader.Fail(number, "expected TILE:CORNERS with four 0s or 1s, got '" + words[i] + "'");
                auto& inside = source.tileset->terrainCorners[reader.Int(number, words[i].substr(0, colon), 0)];
                for (int c = 0; c < 4; ++c) inside[c] = corners[c] == '1';
            }
        } else if (key == "from") {
            expect(2, "from NAME");
            try {
                base = &lookup(words[1]);
            } catch (const std::exception& error) {
                reader.Fail(number, error.what());
            }
        } else if (key == "swap") {
            for (size_t i = 1; i < words.size(); ++i) {
                if (words[i].size() != 2) reader.Fail(number, "a swap is two letters (old, new), got '" + words[i] + "'");
                swaps[words[i][0]] = words[i][1];
            }
            swapLine = number;
        } else if (key == "grid") {
            expect(1, "grid");
            inGrid = true;
        } else {
            reader.Fail(number, "unknown line '" + key + "' (size, pivot, frames, frame, tileset, passable, terrain, "
                                "from, swap, grid)");
        }
    }

    if (base) {
        if (inGrid) reader.Fail(number, "a source drawn 'from' another has no grid of its own");
        source.rows = base->rows;
        rowLines.assign(source.rows.size(), swapLine);
        if (source.frameWidth == 0 && frameNames.empty() && source.frames.empty()) {
            // The base's frames, cut the same way (so a pivot line here still applies) or placed by hand.
            source.frameWidth = base->frameWidth;
            source.frameHeight = base->frameHeight;
            if (source.frameWidth == 0) {
                source.frames = base->frames;
            } else {
                for (const Frame& frame : base->frames) frameNames.push_back(frame.name);
            }
            if (!pivotGiven && !base->frames.empty()) {
                pivotX = base->frames.front().pivotX;
                pivotY = base->frames.front().pivotY;
            }
        }
        if (!source.tileset) source.tileset = base->tileset;
    } else if (!inGrid || source.rows.empty()) {
        reader.Fail(number, "no 'grid' line followed by rows of pixels");
    }

    // The picture, letter by letter.
    const int width = static_cast<int>(source.rows.front().size());
    const int height = static_cast<int>(source.rows.size());
    source.picture = Picture{width, height, std::vector<Rgba>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        std::string& row = source.rows[y];
        if (static_cast<int>(row.size()) != width)
            reader.Fail(rowLines[y], "this row is " + std::to_string(row.size()) + " pixels wide, the first row " +
                                         std::to_string(width));
        for (int x = 0; x < width; ++x) {
            if (auto swap = swaps.find(row[x]); swap != swaps.end()) row[x] = swap->second;
            const auto color = palette.Find(row[x]);
            if (!color)
                reader.Fail(rowLines[y], std::string("column ") + std::to_string(x + 1) + ": the letter '" + row[x] +
                                             "' is not in the palette");
            source.picture.Set(x, y, *color);
        }
    }

    // The frames: a grid of cells, or placed by hand.
    if (source.frameWidth != 0) {
        if (width % source.frameWidth != 0 || height % source.frameHeight != 0)
            reader.Fail(rowLines.front(), "the grid is " + std::to_string(width) + "x" + std::to_string(height) +
                                              ", not a whole number of " + std::to_string(source.frameWidth) + "x" +
                                              std::to_string(source.frameHeight) + " frames");
        const int columns = width / source.frameWidth;
        const int cells = columns * (height / source.frameHeight);
        if (frameNames.empty() && source.tileset) {
            for (int i = 0; i < cells; ++i) frameNames.push_back("Tile" + std::to_string(i));
        }
        if (static_cast<int>(frameNames.size()) != cells)
            reader.Fail(frameNamesLine ? frameNamesLine : rowLines.front(),
                        std::to_string(frameNames.size()) + " frame names for a grid of " + std::to_string(cells) +
                            " frames");
        for (int i = 0; i < cells; ++i) {
            source.frames.push_back({frameNames[i], (i % columns) * source.frameWidth,
                                     (i / columns) * source.frameHeight, source.frameWidth, source.frameHeight, pivotX,
                                     pivotY});
        }
    } else if (!frameNames.empty()) {
        reader.Fail(frameNamesLine, "'frames' needs a 'size WxH' line");
    } else if (source.tileset) {
        reader.Fail(number, "a tileset needs a 'size WxH' line");
    }
    if (source.tileset) {
        for (const auto& [tile, corners] : source.tileset->terrainCorners) {
            if (tile >= static_cast<int>(source.frames.size()))
                reader.Fail(number, "the terrain names tile " + std::to_string(tile) + " of " +
                                        std::to_string(source.frames.size()));
        }
    }
    std::set<std::string> seen;
    for (const Frame& frame : source.frames) {
        if (frame.x + frame.w > width || frame.y + frame.h > height)
            reader.Fail(frameNamesLine, "the frame '" + frame.name + "' reaches outside the " + std::to_string(width) +
                                            "x" + std::to_string(height) + " grid");
        if (!seen.insert(frame.name).second) reader.Fail(frameNamesLine, "two frames are named '" + frame.name + "'");
    }
    return source;
}

}  // namespace leapling::sprites
