/*
 * Loads a folder of sprite sources and turns parsed sources into the frame list, the tileset and
 * the enlarged icon pictures. Loading reads every text first and parses afterwards, so a source
 * can draw on another whatever order the folder is walked in. The output functions work on a
 * finished SpriteSource and rely on the checks made while it was parsed. They return strings and
 * pictures, and writing them is left to the caller.
 */
#include "SpriteOutputs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>
#include <stdexcept>

namespace leapling::sprites {

namespace {

using Json = nlohmann::ordered_json;

// A source read but not yet parsed; the path is kept for error messages.
struct PendingSource {
    std::filesystem::path file;
    std::string text;
};

// Parses sources on demand, depth first, each once. The parser calls back into Get for a `from`
// line, so the call stack follows the chain of sources. It serves for a single call of All, which
// moves the results out and leaves index_ pointing at nothing.
class FolderLoader {
public:
    FolderLoader(const Palette& palette, std::map<std::string, PendingSource> pending)
        : palette_(palette), pending_(std::move(pending)) {}

    // If a is drawn from b, Get("a") marks a as in progress, and its parser calls Get("b"), which
    // stores b at index 0 before a lands at 1. If b also names a, the second Get("a") finds the
    // mark and throws instead of recursing forever.
    const SpriteSource& Get(const std::string& name) {
        if (auto done = index_.find(name); done != index_.end()) return sources_[done->second];
        auto it = pending_.find(name);
        if (it == pending_.end()) throw std::runtime_error("there is no source named '" + name + "'");
        if (!inProgress_.insert(name).second) throw std::runtime_error("'" + name + "' is drawn from itself");
        SpriteSource source =
            SpriteSource::Parse(it->second.text, it->second.file.string(), name, palette_,
                                [this](const std::string& other) -> const SpriteSource& { return Get(other); });
        inProgress_.erase(name);
        index_[name] = sources_.size();
        sources_.push_back(std::move(source));
        return sources_.back();
    }

    std::vector<SpriteSource> All() {
        // Each name is stored at most once, so this capacity is never outgrown and a reference
        // handed out earlier stays valid while later sources are added.
        sources_.reserve(pending_.size());  // Get hands out references into sources_
        for (const auto& entry : pending_) Get(entry.first);
        std::vector<SpriteSource> sorted = std::move(sources_);
        // Sources were stored in the order they were finished, bases first, so they need sorting
        // by name.
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return sorted;
    }

private:
    const Palette& palette_;
    std::map<std::string, PendingSource> pending_;
    std::vector<SpriteSource> sources_;
    std::map<std::string, size_t> index_;
    std::set<std::string> inProgress_;
};

// Each pixel becomes a square of factor by factor: with factor 3, columns 0 to 2 read source
// column 0 and columns 3 to 5 read column 1. The factor must be at least 1.
Picture Enlarged(const Picture& picture, int factor) {
    Picture large{picture.width * factor, picture.height * factor, {}};
    large.pixels.resize(static_cast<size_t>(large.width) * large.height);
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x) large.Set(x, y, picture.At(x / factor, y / factor));
    return large;
}

// Tiled expects a list of properties, so even a single one is wrapped in an array.
Json BoolProperty(const char* name, bool value) {
    return Json::array({Json{{"name", name}, {"type", "bool"}, {"value", value}}});
}

}  // namespace

std::vector<SpriteSource> LoadSourceFolder(const std::filesystem::path& folder, const Palette& palette) {
    if (!std::filesystem::is_directory(folder)) throw std::runtime_error(folder.string() + ": no such folder");
    std::map<std::string, PendingSource> pending;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
        // "player/skin0.txt" becomes "player/skin0", with forward slashes on every platform, so
        // that `from` lines match the same names everywhere.
        const std::string name = entry.path().lexically_relative(folder).replace_extension().generic_string();
        pending[name] = {entry.path(), ReadTextFile(entry.path())};
    }
    return FolderLoader(palette, std::move(pending)).All();
}

// The ordered Json type keeps keys as inserted, so equal sources give equal text and
// WriteIfChanged can leave the file alone.
std::string FrameListJson(const SpriteSource& source) {
    Json frames = Json::array();
    for (const Frame& frame : source.frames) {
        frames.push_back(Json{{"name", frame.name},
                              {"x", frame.x},
                              {"y", frame.y},
                              {"w", frame.w},
                              {"h", frame.h},
                              {"pivot", Json::array({frame.pivotX, frame.pivotY})}});
    }
    return Json{{"frames", frames}}.dump(2) + "\n";
}

// The source must have a tileset, since the optional is dereferenced without a test. Its frame
// width is then not 0, because parsing refuses a tileset without a size, so the division for the
// columns holds.
std::string TilesetJson(const SpriteSource& source) {
    const std::string base = std::filesystem::path(source.name).filename().string();
    Json tiles = Json::array();
    for (int tile : source.tileset->passable) {
        // Passable numbers are not checked against the sheet during parsing. With 12 tiles,
        // "passable 10-13" yields entries for 10 and 11 only.
        if (tile >= static_cast<int>(source.frames.size())) continue;
        tiles.push_back(Json{{"id", tile}, {"properties", BoolProperty("collides", false)}});
    }
    Json tileset{{"columns", source.picture.width / source.frameWidth},
                 {"image", base + ".png"},
                 {"imageheight", source.picture.height},
                 {"imagewidth", source.picture.width},
                 {"margin", 0},
                 {"name", base},
                 {"properties", BoolProperty("collides", source.tileset->collides)},
                 {"spacing", 0},
                 {"tilecount", static_cast<int>(source.frames.size())},
                 {"tiledversion", "1.8.2"},
                 {"tileheight", source.frameHeight},
                 {"tiles", tiles},
                 {"tilewidth", source.frameWidth},
                 {"type", "tileset"},
                 {"version", "1.8"}};
    if (!source.tileset->terrain.empty()) {
        // Tiled's wang ids list the edges and corners clockwise from the top; corners sit at 7, 1, 3 and 5.
        constexpr int kCornerSlot[4] = {7, 1, 3, 5};  // top-left, top-right, bottom-right, bottom-left
        Json wangTiles = Json::array();
        for (const auto& [tile, inside] : source.tileset->terrainCorners) {
            // For example, corners 0010 set only the bottom-right one, slot 3, giving
            // [0,0,0,1,0,0,0,0]. The edge slots stay 0.
            Json wangId = Json::array({0, 0, 0, 0, 0, 0, 0, 0});
            for (int c = 0; c < 4; ++c) wangId[kCornerSlot[c]] = inside[c] ? 1 : 0;
            wangTiles.push_back(Json{{"tileid", tile}, {"wangid", wangId}});
        }
        // The tile that stands for the terrain in the editor: the lowest-numbered one with all
        // four corners inside, or -1 when there is none.
        const int fullTile = [&] {
            for (const auto& [tile, inside] : source.tileset->terrainCorners)
                if (inside[0] && inside[1] && inside[2] && inside[3]) return tile;
            return -1;
        }();
        tileset["wangsets"] = Json::array({Json{
            {"colors",
             Json::array({Json{
                 {"color", "#ff808080"}, {"name", source.tileset->terrain}, {"probability", 1}, {"tile", fullTile}}})},
            {"name", source.tileset->terrain},
            {"tile", fullTile},
            {"type", "corner"},
            {"wangtiles", wangTiles}}});
    }
    return tileset.dump(1) + "\n";
}

std::vector<IconFile> IconFiles(const SpriteSource& source, const std::vector<int>& sizes) {
    const Picture& picture = source.picture;
    // A width of 0 must be refused here because it is the divisor below.
    if (picture.width != picture.height || picture.width == 0)
        throw std::runtime_error(source.name + ": an icon must be square, not " + std::to_string(picture.width) + "x" +
                                 std::to_string(picture.height));
    const std::string base = std::filesystem::path(source.name).filename().string();
    std::vector<IconFile> files;
    for (int size : sizes) {
        // A 16 pixel source fits 48 with factor 3, but 40 would need two and a half pixels for
        // each one and is refused.
        if (size % picture.width != 0)
            throw std::runtime_error(source.name + ": " + std::to_string(size) + " is not a whole multiple of its " +
                                     std::to_string(picture.width) + " pixels");
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        files.push_back(
            {std::filesystem::path(folder) / "apps" / (base + ".png"), Enlarged(picture, size / picture.width)});
    }
    return files;
}

// An empty item, as in "16,,32", fails in from_chars, and an empty list yields no items and is
// caught after the loop.
std::vector<int> ParseIconSizes(const std::string& list) {
    std::vector<int> sizes;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        int size = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), size);
        // Comparing `end` with the end of the item rejects trailing characters, as in "16px".
        if (error != std::errc() || end != item.data() + item.size() || size < 1 || size > 1024)
            throw std::runtime_error("--icon-sizes takes sizes from 1 to 1024 such as 16,32,48, not \"" + list + "\"");
        sizes.push_back(size);
    }
    if (sizes.empty()) throw std::runtime_error("--icon-sizes needs at least one size");
    return sizes;
}

}  // namespace leapling::sprites
