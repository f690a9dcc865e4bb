/*
 * Parses the text of one sprite source into a finished SpriteSource: letters, pixels, frames and
 * tileset options. SourceParser first gathers the header lines and the grid, then fills in what a
 * `from` source supplies, draws the picture, cuts the frames and checks them. These stages share
 * the parser's fields and depend on that order. A `from` line asks the caller's lookup for the
 * other source, which may start another parse before this one goes on. Errors go through Reader,
 * which puts the file and line in front.
 */
#include "SpriteSource.h"

#include <array>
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

// Holds the file name for messages. The line is passed in each time because later stages report
// lines that were read long before.
class Reader {
public:
    explicit Reader(std::string fileName) : fileName_(std::move(fileName)) {}

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw std::runtime_error(fileName_ + ":" + std::to_string(line) + ": " + what);
    }

    // The whole text must be the number: "12x", an empty text and a value too large for int all
    // fail, as does one below `min`.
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
        // The second extraction must find nothing; it is what rejects leftovers such as the "x" in
        // "0.5x".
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
    // "Run*" and "Run*0" both fail here, so a star always yields at least one name.
    const int count = reader.Int(line, word.substr(star + 1), 1);
    for (int i = 0; i < count; ++i) names.push_back(word.substr(0, star) + std::to_string(i));
}

}  // namespace

// Binary mode leaves line endings as they are, and the parser strips a carriage return itself.
std::string ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// Reads one source: its header lines, then its grid; then draws the picture and cuts the frames.
class SourceParser {
public:
    // `lookup` is held by reference and must outlive the parser. A parser keeps the state of one
    // source, so each source needs a new one.
    SourceParser(const std::string& fileName, const std::string& name, const SpriteSource::Lookup& lookup)
        : reader_(fileName), lookup_(lookup) {
        source_.name = name;
    }

    // Header lines only record what they say. As nothing is drawn until all are read, `swap` may
    // stand before or after `from`, and `pivot` after `frames`.
    SpriteSource Parse(const std::string& text, const Palette& palette) {
        std::istringstream lines(text);
        std::string line;
        bool inGrid = false;
        while (std::getline(lines, line)) {
            ++line_;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (inGrid) {
                // Blank lines inside the grid are dropped, which is why each row keeps its own
                // line number. Comments end at `grid`: from there on '#' is a pixel letter.
                if (line.empty()) continue;
                source_.rows.push_back(line);
                rowLines_.push_back(line_);
                continue;
            }
            const auto words = Words(line);
            if (words.empty() || words[0][0] == '#') continue;
            if (words[0] == "grid") {
                if (words.size() != 1) reader_.Fail(line_, "expected 'grid'");
                inGrid = true;
            } else {
                ReadHeaderLine(words);
            }
        }
        if (base_) {
            if (inGrid) reader_.Fail(line_, "a source drawn 'from' another has no grid of its own");
            TakeFromBase();
        } else if (!inGrid || source_.rows.empty()) {
            reader_.Fail(line_, "no 'grid' line followed by rows of pixels");
        }
        // Draw sets the width and height that CutFrames divides into cells, and Check needs both
        // the size and the final frames.
        Draw(palette);
        CutFrames();
        Check();
        return std::move(source_);
    }

private:
    void ReadHeaderLine(const std::vector<std::string>& words) {
        const std::string& key = words[0];
        // `count` includes the keyword itself.
        const auto expect = [&](size_t count, const char* form) {
            if (words.size() != count) reader_.Fail(line_, std::string("expected '") + form + "'");
        };
        if (key == "size") {
            expect(2, "size WxH");
            const auto x = words[1].find('x');
            if (x == std::string::npos) reader_.Fail(line_, "expected 'size WxH', got '" + words[1] + "'");
            source_.frameWidth = reader_.Int(line_, words[1].substr(0, x), 1);
            source_.frameHeight = reader_.Int(line_, words[1].substr(x + 1), 1);
        } else if (key == "pivot") {
            expect(3, "pivot X Y");
            pivot_ = {reader_.Fraction(line_, words[1]), reader_.Fraction(line_, words[2])};
            pivotGiven_ = true;
        } else if (key == "frames") {
            if (words.size() < 2) reader_.Fail(line_, "expected 'frames NAME ...'");
            // Names add up over several `frames` lines, and messages then point at the last of
            // them.
            for (size_t i = 1; i < words.size(); ++i) ExpandNames(reader_, line_, words[i], frameNames_);
            framesLine_ = line_;
        } else if (key == "frame") {
            if (words.size() != 6 && !(words.size() == 9 && words[6] == "pivot"))
                reader_.Fail(line_, "expected 'frame NAME X Y W H [pivot PX PY]'");
            Frame frame{words[1], reader_.Int(line_, words[2], 0), reader_.Int(line_, words[3], 0),
                        reader_.Int(line_, words[4], 1), reader_.Int(line_, words[5], 1)};
            if (words.size() == 9) {
                frame.pivotX = reader_.Fraction(line_, words[7]);
                frame.pivotY = reader_.Fraction(line_, words[8]);
            }
            source_.frames.push_back(frame);
            framesLine_ = line_;
        } else if (key == "tileset") {
            if (words.size() > 2 || (words.size() == 2 && words[1] != "collides"))
                reader_.Fail(line_, "expected 'tileset' or 'tileset collides'");
            // Starts from fresh options, so a `tileset` line discards any `passable` and `terrain`
            // lines before it.
            source_.tileset = TilesetOptions{};
            source_.tileset->collides = words.size() == 2;
        } else if (key == "passable") {
            for (size_t i = 1; i < words.size(); ++i) {
                const auto dash = words[i].find('-');
                // "20-23" gives 20 and 23. A single "27" has no dash, so substr takes the whole
                // word and the range is one tile. Using `first` as the minimum for the end refuses
                // "23-20".
                const int first = reader_.Int(line_, words[i].substr(0, dash), 0);
                const int last =
                    dash == std::string::npos ? first : reader_.Int(line_, words[i].substr(dash + 1), first);
                for (int tile = first; tile <= last; ++tile) Tileset("passable").passable.insert(tile);
            }
        } else if (key == "terrain") {
            if (words.size() < 3) reader_.Fail(line_, "expected 'terrain NAME TILE:CORNERS ...'");
            // Tileset fails unless the options exist, so the direct access in the loop below is
            // valid.
            Tileset("terrain").terrain = words[1];
            for (size_t i = 2; i < words.size(); ++i) {
                const auto colon = words[i].find(':');
                // A word without a colon leaves the corners empty and so fails the length test.
                const std::string corners = colon == std::string::npos ? "" : words[i].substr(colon + 1);
                if (corners.size() != 4 || corners.find_first_not_of("01") != std::string::npos)
                    reader_.Fail(line_, "expected TILE:CORNERS with four 0s or 1s, got '" + words[i] + "'");
                auto& inside = source_.tileset->terrainCorners[reader_.Int(line_, words[i].substr(0, colon), 0)];
                for (int c = 0; c < 4; ++c) inside[c] = corners[c] == '1';
            }
        } else if (key == "from") {
            expect(2, "from NAME");
            try {
                base_ = &lookup_(words[1]);
            } catch (const std::exception& error) {
                // Puts this file and line in front of the other source's message, so an error deep
                // in a chain reads like "a.txt:3: b.txt:7: ...".
                reader_.Fail(line_, error.what());
            }
        } else if (key == "swap") {
            for (size_t i = 1; i < words.size(); ++i) {
                if (words[i].size() != 2)
                    reader_.Fail(line_, "a swap is two letters (old, new), got '" + words[i] + "'");
                swaps_[words[i][0]] = words[i][1];
            }
            swapLine_ = line_;
        } else {
            reader_.Fail(line_,
                         "unknown line '" + key +
                             "' (size, pivot, frames, frame, tileset, passable, terrain, "
                             "from, swap, grid)");
        }
    }

    // The one way `passable` and `terrain` reach the options. A tileset inherited through `from`
    // does not count here, because it is copied only after all lines are read.
    TilesetOptions& Tileset(const char* key) {
        if (!source_.tileset) reader_.Fail(line_, std::string("'") + key + "' needs a 'tileset' line before it");
        return *source_.tileset;
    }

    // The base's grid, its tileset, and its frames unless this source lays out its own (cut the same way, so a
    // pivot line here still applies, or placed by hand).
    void TakeFromBase() {
        // These rows already have the base's own swaps applied. If the base turned b into B, a
        // swap here must name B as the old letter.
        source_.rows = base_->rows;
        // Copied rows have no line in this file. Their letters were found in the palette when the
        // base was drawn, so a letter that is missing now came from a swap.
        rowLines_.assign(source_.rows.size(), swapLine_);
        // The layout is inherited only if this source gives no size, names or placed frames at
        // all. Frames placed by hand are copied as they are; for a cut sheet only the names and
        // cell size pass over, and CutFrames builds the rectangles again with this source's pivot.
        if (source_.frameWidth == 0 && frameNames_.empty() && source_.frames.empty()) {
            source_.frameWidth = base_->frameWidth;
            source_.frameHeight = base_->frameHeight;
            if (source_.frameWidth == 0) {
                source_.frames = base_->frames;
            } else {
                for (const Frame& frame : base_->frames) frameNames_.push_back(frame.name);
            }
            // Cut frames share one pivot, so the first speaks for all.
            if (!pivotGiven_ && !base_->frames.empty())
                pivot_ = {base_->frames.front().pivotX, base_->frames.front().pivotY};
        }
        // All or nothing: with a `tileset` line of its own, a source takes none of the base's
        // passable tiles or terrain.
        if (!source_.tileset) source_.tileset = base_->tileset;
    }

    // The picture, letter by letter, after the swaps.
    void Draw(const Palette& palette) {
        // Needs at least one row, which Parse ensures for a source's own grid and the base has
        // already met for a copied one.
        width_ = static_cast<int>(source_.rows.front().size());
        height_ = static_cast<int>(source_.rows.size());
        source_.picture = Picture{width_, height_, std::vector<Rgba>(static_cast<size_t>(width_) * height_)};
        for (int y = 0; y < height_; ++y) {
            // A reference, so the swapped letters stay in `rows` for sources drawn from this one.
            std::string& row = source_.rows[y];
            if (static_cast<int>(row.size()) != width_)
                reader_.Fail(rowLines_[y],
                             "this row is " + std::to_string(row.size()) + " pixels wide, the first row " +
                                 std::to_string(width_));
            for (int x = 0; x < width_; ++x) {
                // Each letter is looked up once, so swaps do not chain: with "bB Bc", b ends as B,
                // not c.
                if (auto swap = swaps_.find(row[x]); swap != swaps_.end()) row[x] = swap->second;
                const auto color = palette.Find(row[x]);
                if (!color)
                    reader_.Fail(rowLines_[y],
                                 std::string("column ") + std::to_string(x + 1) + ": the letter '" + row[x] +
                                     "' is not in the palette");
                source_.picture.Set(x, y, *color);
            }
        }
    }

    // Frames cut from a grid of cells (tiles of a tileset are named Tile0, Tile1, ...), or placed by hand.
    void CutFrames() {
        // Without a cell size the frames are those placed by hand, or none for one whole picture.
        if (source_.frameWidth == 0) {
            if (!frameNames_.empty()) reader_.Fail(framesLine_, "'frames' needs a 'size WxH' line");
            if (source_.tileset) reader_.Fail(line_, "a tileset needs a 'size WxH' line");
            return;
        }
        const int w = source_.frameWidth, h = source_.frameHeight;
        // Must hold before the divisions below, which would otherwise silently leave out a partial
        // column or row.
        if (width_ % w != 0 || height_ % h != 0)
            reader_.Fail(rowLines_.front(),
                         "the grid is " + std::to_string(width_) + "x" + std::to_string(height_) +
                             ", not a whole number of " + std::to_string(w) + "x" + std::to_string(h) + " frames");
        const int columns = width_ / w;
        const int cells = columns * (height_ / h);
        if (frameNames_.empty() && source_.tileset) {
            for (int i = 0; i < cells; ++i) frameNames_.push_back("Tile" + std::to_string(i));
        }
        // A 64x32 grid of 16x16 cells has 4 columns and 8 cells, which "Idle*2 Run*6" fills
        // exactly. A framesLine_ of 0 means no line named frames, so the first row is reported
        // instead.
        if (static_cast<int>(frameNames_.size()) != cells)
            reader_.Fail(
                framesLine_ ? framesLine_ : rowLines_.front(),
                std::to_string(frameNames_.size()) + " frame names for a grid of " + std::to_string(cells) + " frames");
        // Cell 5 of 4 columns has column 1 and row 1, so with 16x16 cells it starts at (16, 16).
        for (int i = 0; i < cells; ++i)
            source_.frames.push_back(
                {frameNames_[i], (i % columns) * w, (i / columns) * h, w, h, pivot_[0], pivot_[1]});
    }

    void Check() const {
        if (source_.tileset) {
            // TilesetJson writes terrain tiles without filtering, so each must exist by now.
            for (const auto& [tile, corners] : source_.tileset->terrainCorners) {
                if (tile >= static_cast<int>(source_.frames.size()))
                    reader_.Fail(line_,
                                 "the terrain names tile " + std::to_string(tile) + " of " +
                                     std::to_string(source_.frames.size()));
            }
        }
        std::set<std::string> seen;
        for (const Frame& frame : source_.frames) {
            if (frame.x + frame.w > width_ || frame.y + frame.h > height_)
                reader_.Fail(framesLine_,
                             "the frame '" + frame.name + "' reaches outside the " + std::to_string(width_) + "x" +
                                 std::to_string(height_) + " grid");
            // Expansion can cause a clash too: "Run*2 Run1" names Run1 twice.
            if (!seen.insert(frame.name).second) reader_.Fail(framesLine_, "two frames are named '" + frame.name + "'");
        }
    }

    Reader reader_;
    const SpriteSource::Lookup& lookup_;
    SpriteSource source_;
    // Set only by a `from` line and not owned; it points at the source the lookup returned.
    const SpriteSource* base_ = nullptr;
    int line_ = 0;  // the line being read; at the end, the last line
    // Runs parallel to source_.rows, so a fault found while drawing can name the line of its row.
    std::vector<int> rowLines_;
    // Names for the cells in cutting order, already expanded; empty until a `frames` line, the
    // base or the tileset numbering fills it.
    std::vector<std::string> frameNames_;
    int framesLine_ = 0;
    std::array<double, 2> pivot_{0.5, 0.5};
    // Tells an explicit pivot from the default, so that a base's pivot replaces only the latter.
    bool pivotGiven_ = false;
    std::map<char, char> swaps_;
    int swapLine_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace

SpriteSource SpriteSource::Parse(const std::string& text, const std::string& fileName, const std::string& name,
                                 const Palette& palette, const Lookup& lookup) {
    return SourceParser(fileName, name, lookup).Parse(text, palette);
}

}  // namespace leapling::sprites
