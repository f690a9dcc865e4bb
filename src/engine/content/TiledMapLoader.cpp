/*
 * Turns an orthogonal Tiled map in JSON form into scene objects held by an ObjectBuilder. LoadText
 * parses the text and runs a MapBuild, which reads the map's size, its tilesets, its layers and
 * last its own properties, each step using what the earlier ones stored. Positions go from pixels
 * with y down to units with y up. Custom properties of maps, layers, objects, tilesets and tiles
 * pass through ReadProperties; on layers and objects the reserved ones are applied at once and the
 * rest go to the builder as overrides. Tilesets in files of their own and those embedded in a map
 * share ReadTileset.
 */
#include "engine/content/TiledMapLoader.h"

#include "engine/content/Base64.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonFile.h"
#include "engine/content/JsonReader.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Prefab.h"
#include "engine/content/TileLayer.h"
#include "engine/content/Tileset.h"
#include "engine/core/Engine.h"
#include "engine/physics/TilemapCollider2D.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/CameraBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>

namespace leapling {
namespace {

using Json = nlohmann::json;

// Large enough for any hand-built level, small enough that a damaged size never exhausts memory.
constexpr uint64_t kMaxTiles = uint64_t{16} * 1024 * 1024;
// A tile's side and a tileset picture's side, in pixels: every tile drawn is scaled from them.
constexpr int kMaxTilePixels = 4096;
constexpr int kMaxPicturePixels = 65536;

// One custom property turned into a field value: Tiled's object properties become references by id.
Json PropertyValue(const Json& property, const JsonReader& reader, const std::string& where) {
    const std::string type = reader.String(property, "type", where);
    const Json& value = reader.Member(property, "value", where);
    if (type == "object") {
        if (!codec::IsInt(value)) reader.Fail(where, "an object property must hold an object id");
        // The id is only wrapped here, not looked up, because the object it names may come later
        // in the map. The table that resolves it is filled by ReadObject as the layers are read.
        return Json{{"id", value.get<int>()}};
    }
    // A number written 3.0 is parsed as floating point and fails here, as does "3" in quotes.
    // Types other than object, int and bool pass through as they are, so a float property may hold
    // 2 as well as 2.5.
    if (type == "int" && !value.is_number_integer()) reader.Fail(where, "an int property must hold a whole number");
    if (type == "bool" && !value.is_boolean()) reader.Fail(where, "a bool property must hold true or false");
    return value;
}

// The custom properties of one node, split by what they act on: the reserved ones on the
// SceneObject itself, the fields on its components. A map or a tileset has no such object, so its
// readers look through the fields directly.
struct Properties {
    std::map<std::string, Json> reserved;              // tag, layer, active
    std::vector<std::pair<std::string, Json>> fields;  // in file order, lists gathered from "name[i]"
};

// Splits "hearts[2]" into ("hearts", 2).
bool SplitIndexedName(const std::string& name, std::string& base, size_t& index) {
    // For "hearts[2]" open is 6 and the size 9, so digits takes 9 - 6 - 2 = 1 character. "a[]" is
    // turned away because 1 + 2 > 2, and a name that starts with '[' because it has no base.
    const size_t open = name.find('[');
    if (open == std::string::npos || open == 0 || name.back() != ']' || open + 2 > name.size() - 1) return false;
    const std::string digits = name.substr(open + 1, name.size() - open - 2);
    // Four digits at most keep the index at or below 9999, so std::stoul cannot overflow and the
    // null padding in ReadProperties stays bounded. "hearts[x]" and "a[1][2]" are not split and
    // remain plain field names; base and index are left untouched for them.
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    base = name.substr(0, open);
    index = std::stoul(digits);
    return true;
}

Properties ReadProperties(const Json& node, const JsonReader& reader, const std::string& where) {
    Properties result;
    if (!node.contains("properties")) return result;
    const Json& list = node["properties"];
    if (!list.is_array()) reader.Fail(where, "\"properties\" must be an array");
    // From a list's base name to its place in result.fields, so that elements standing apart in
    // the file join one array. That array keeps the place of whichever element came first.
    std::map<std::string, size_t> listSlots;
    for (const Json& property : list) {
        const std::string name = reader.String(property, "name", where);
        if (name.empty()) reader.Fail(where, "a custom property has no name");
        Json value = PropertyValue(property, reader, where + " property '" + name + "'");
        if (property.value("type", "") == "color" && value == "") continue;  // Tiled's unset colour
        if (name == "tag" || name == "layer" || name == "active") {
            result.reserved[name] = std::move(value);
            continue;
        }
        std::string base;
        size_t index = 0;
        if (SplitIndexedName(name, base, index)) {
            auto [slot, added] = listSlots.try_emplace(base, result.fields.size());
            if (added) result.fields.emplace_back(base, Json::array());
            // Taken only after the emplace_back above, which may move the vector's elements.
            // "hearts[2]" alone gives [null, null, value]; a later "hearts[0]" fills the first
            // gap, and an index given twice keeps the last value.
            Json& items = result.fields[slot->second].second;
            while (items.size() <= index) items.push_back(nullptr);
            items[index] = std::move(value);
        } else {
            result.fields.emplace_back(name, std::move(value));
        }
    }
    return result;
}

// Reads a layer's tile ids from either of two forms, a JSON array or base64 text with four bytes
// to an id. Both are checked against `count` before an id is read, so the result holds exactly
// width times height ids, row by row from the top left.
std::vector<uint32_t> ReadTileData(const Json& layer, uint64_t count, const JsonReader& reader,
                                   const std::string& where) {
    const Json& data = reader.Member(layer, "data", where);
    std::vector<uint32_t> gids;
    if (data.is_array()) {
        if (data.size() != count) reader.Fail(where, "the tile data does not match the layer's width and height");
        gids.reserve(count);
        for (const Json& gid : data) {
            // The parser stores a non-negative whole number as unsigned, so -1 and 2.0 both fail
            // here. The limit is the full 32 bits because the top four carry the flip flags.
            if (!gid.is_number_unsigned() || gid.get<uint64_t>() > 0xFFFFFFFFull) {
                reader.Fail(where, "tile ids must be whole numbers, got " + DescribeJson(gid));
            }
            gids.push_back(static_cast<uint32_t>(gid.get<uint64_t>()));
        }
        return gids;
    }
    if (!data.is_string() || reader.String(layer, "encoding", where) != "base64") {
        reader.Fail(where, "tile data must be an array or base64 text");
    }
    if (!reader.String(layer, "compression", where).empty()) {
        reader.Fail(where,
                    "compressed tile data is not supported; set the map's tile layer format to CSV or "
                    "uncompressed Base64 in Tiled");
    }
    const std::optional<std::vector<uint8_t>> decoded = DecodeBase64(data.get<std::string>());
    if (!decoded) reader.Fail(where, "the tile data is not valid base64");
    const std::vector<uint8_t>& bytes = *decoded;
    if (bytes.size() != count * 4) reader.Fail(where, "the tile data does not match the layer's width and height");
    gids.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // Ids are stored low byte first: the bytes 05 01 00 80 give 0x80000105, which is id 261
        // with one flip bit set. Each byte is cast before its shift so that the arithmetic stays
        // unsigned.
        gids[i] = static_cast<uint32_t>(bytes[i * 4]) | static_cast<uint32_t>(bytes[i * 4 + 1]) << 8 |
            static_cast<uint32_t>(bytes[i * 4 + 2]) << 16 | static_cast<uint32_t>(bytes[i * 4 + 3]) << 24;
    }
    return gids;
}

// `file` is the file that holds the node: the map for an embedded tileset, else the tileset's own
// file. It is also the base for the picture's path.
std::shared_ptr<Tileset> ReadTileset(const Json& node, const std::filesystem::path& file, const JsonReader& reader) {
    const std::string where = "tileset '" + reader.String(node, "name", "tileset") + "'";
    auto tileset = std::make_shared<Tileset>();
    tileset->name = reader.String(node, "name", where);
    tileset->file = file;
    tileset->tileWidth = reader.RequireInt(node, "tilewidth", where, 1, kMaxTilePixels);
    tileset->tileHeight = reader.RequireInt(node, "tileheight", where, 1, kMaxTilePixels);
    tileset->tileCount = reader.RequireInt(node, "tilecount", where, 0, 1 << 24);
    tileset->columns = reader.RequireInt(node, "columns", where, 0, kMaxPicturePixels);
    tileset->margin = reader.Int(node, "margin", where, 0, 0, kMaxTilePixels);
    tileset->spacing = reader.Int(node, "spacing", where, 0, 0, kMaxTilePixels);
    const std::string image = reader.String(node, "image", where);
    // With the tileset in maps/tiles/a.tsj, the image "../pics/b.png" becomes maps/pics/b.png.
    // Normalising gives one spelling to a picture reached by different routes.
    if (!image.empty()) tileset->image = (file.parent_path() / image).lexically_normal();
    tileset->imageWidth = reader.Int(node, "imagewidth", where, 0, 0, kMaxPicturePixels);
    tileset->imageHeight = reader.Int(node, "imageheight", where, 0, 0, kMaxPicturePixels);

    // Returns nullopt when the property is absent, which keeps "not stated" apart from false. For
    // the tileset as a whole that falls back to false, while a tile gets an entry in tileCollides
    // only when it states a value, be it true or false. Other custom properties are passed over.
    auto readCollides = [&](const Json& owner, const std::string& label) -> std::optional<bool> {
        const Properties properties = ReadProperties(owner, reader, label);
        for (const auto& [name, value] : properties.fields) {
            if (name != "collides") continue;
            if (!value.is_boolean()) reader.Fail(label, "\"collides\" must be a bool property");
            return value.get<bool>();
        }
        return std::nullopt;
    };
    tileset->collides = readCollides(node, where).value_or(false);
    if (node.contains("tiles")) {
        if (!node["tiles"].is_array()) reader.Fail(where, "\"tiles\" must be an array");
        for (const Json& tile : node["tiles"]) {
            const int id = reader.RequireInt(tile, "id", where, 0, tileset->tileCount);
            if (const auto collides = readCollides(tile, where + " tile " + std::to_string(id))) {
                tileset->tileCollides[id] = *collides;
            }
        }
    }
    return tileset;
}

}  // namespace

std::shared_ptr<const Tileset> TiledMapLoader::ReadTilesetFile(const std::filesystem::path& file) {
    // Caught by the extension before the file is read, so the message can say what to do; the JSON
    // parser would see only a syntax error.
    if (file.extension() == ".tsx") {
        throw ContentError(file.generic_string(), "", "",
                           "XML tilesets are not supported; export the tileset as JSON (.tsj) in Tiled");
    }
    const JsonReader reader(file.generic_string());
    return ReadTileset(ReadJsonFile(file), file, reader);
}

void TiledMapLoader::Load(const std::filesystem::path& file) { LoadText(ReadTextFile(file), file); }

namespace {

// The running state of one map read.
class MapBuild {
public:
    MapBuild(Engine& engine, ObjectBuilder& builder, std::unordered_map<int, SceneObject*>& ids,
             const std::filesystem::path& file)
        : engine_(engine), builder_(builder), ids_(ids), file_(file), reader_(file.generic_string()) {}

    // The order of the steps matters. The tile size and pixelsPerUnit_ must be known before a
    // layer or object is placed, the tilesets before tile ids are checked against them, and the
    // layers before the map's properties, since `cameraBounds` needs the extent that ReadTileLayer
    // gathers.
    void Run(const Json& map) {
        const std::string where = "map";
        if (!map.is_object()) reader_.Fail("", "expected a Tiled map (a JSON object), got " + DescribeJson(map));
        if (reader_.String(map, "orientation", where) != "orthogonal") {
            reader_.Fail(where, "only orthogonal maps are supported");
        }
        if (reader_.Bool(map, "infinite", where, false)) {
            reader_.Fail(where, "infinite maps are not supported; untick \"Infinite\" in the map properties");
        }
        width_ = reader_.RequireInt(map, "width", where, 1);
        height_ = reader_.RequireInt(map, "height", where, 1);
        // Both sides are widened before multiplying, because a 70000 by 70000 map has
        // 4,900,000,000 tiles, more than a 32-bit int can hold. ReadTileLayer repeats the test, as
        // a layer states its own width and height.
        if (static_cast<uint64_t>(width_) * static_cast<uint64_t>(height_) > kMaxTiles) {
            reader_.Fail(where, "the map is larger than " + std::to_string(kMaxTiles) + " tiles");
        }
        tileWidth_ = reader_.RequireInt(map, "tilewidth", where, 1, kMaxTilePixels);
        tileHeight_ = reader_.RequireInt(map, "tileheight", where, 1, kMaxTilePixels);
        pixelsPerUnit_ = engine_.GetProject().pixelsPerUnit;
        ReadTilesets(reader_.Member(map, "tilesets", where));
        ReadLayers(reader_.Member(map, "layers", where), 0.0, 0.0);
        ReadMapProperties(map, where);
    }

private:
    // The map's own properties: `cameraBounds` (bool) puts the scene's camera bounds around its tile layers.
    void ReadMapProperties(const Json& map, const std::string& where) {
        const Properties properties = ReadProperties(map, reader_, where);
        // The map makes no object that could take a tag, a layer or an active state, so these are
        // refused instead of being ignored. With several present the message names the
        // alphabetically first, the order of a std::map.
        if (!properties.reserved.empty()) {
            reader_.Fail(where,
                         "the map property '" + properties.reserved.begin()->first +
                             "' is for objects; the map takes only \"cameraBounds\"");
        }
        for (const auto& [name, value] : properties.fields) {
            if (name != "cameraBounds") {
                reader_.Fail(where, "unknown map property '" + name + "'; the map takes only \"cameraBounds\"");
            }
            if (!value.is_boolean()) reader_.Fail(where + " property 'cameraBounds'", "must be a bool property");
            // False means the same as leaving the property out. The loop goes on instead of
            // returning, so the names after it are still checked.
            if (!value.get<bool>()) continue;
            if (tilesHigh_.x <= tilesLow_.x || tilesHigh_.y <= tilesLow_.y) {
                reader_.Fail(where + " property 'cameraBounds'", "the map has no tile layer to take the bounds from");
            }
            SceneObject& object = builder_.AddObject("CameraBounds", nullptr);
            // A map of 20 by 10 tiles of 16 pixels, filled by one layer without offset at 16
            // pixels per unit, spans (0, 0) to (20, 10): the object stands at (10, 5) and gets the
            // size (20, 10).
            const Vector2 centre = (tilesLow_ + tilesHigh_) * 0.5f;
            object.GetTransform().SetLocalPosition({centre.x, centre.y, 0.0f});
            object.AddComponent<CameraBounds>().size = tilesHigh_ - tilesLow_;
        }
    }

    void ReadTilesets(const Json& list) {
        if (!list.is_array()) reader_.Fail("map", "\"tilesets\" must be an array");
        for (const Json& entry : list) {
            const uint32_t firstGid = static_cast<uint32_t>(reader_.RequireInt(entry, "firstgid", "tileset", 1));
            std::shared_ptr<const Tileset> tileset;
            if (entry.contains("source")) {
                const std::string source = reader_.String(entry, "source", "tileset");
                try {
                    // The source is relative to the map's folder, not to the working directory.
                    tileset = engine_.GetContent().GetTileset(file_.parent_path() / source);
                } catch (const ContentError& error) {
                    // Reported again as an error of the map, under the source as the map spells
                    // it, with the cause's own text kept as the message.
                    reader_.Fail("tileset '" + source + "'", error.what());
                }
            } else {
                tileset = ReadTileset(entry, file_, reader_);
            }
            tilesets_.push_back({firstGid, std::move(tileset)});
        }
    }

    // Walks the layers in file order, calling itself for groups and adding up the offsets on the
    // way: a group at offsetx 32 holding a layer at offsetx 8 puts that layer at 40. Offsets stay
    // in pixels with y down until something is placed. Image layers are accepted but make no
    // object; an unknown type is an error.
    void ReadLayers(const Json& layers, double offsetX, double offsetY) {
        if (!layers.is_array()) reader_.Fail("map", "\"layers\" must be an array");
        for (const Json& layer : layers) {
            const std::string name = reader_.String(layer, "name", "layer");
            const std::string where = "layer '" + name + "'";
            const std::string type = reader_.String(layer, "type", where);
            const double x = offsetX + reader_.Number(layer, "offsetx", where, 0.0);
            const double y = offsetY + reader_.Number(layer, "offsety", where, 0.0);
            if (type == "tilelayer") {
                ReadTileLayer(layer, name, where, x, y);
            } else if (type == "objectgroup") {
                const Json& objects = reader_.Member(layer, "objects", where);
                if (!objects.is_array()) reader_.Fail(where, "\"objects\" must be an array");
                for (const Json& object : objects) ReadObject(object, where, x, y);
            } else if (type == "group") {
                ReadLayers(reader_.Member(layer, "layers", where), x, y);
            } else if (type != "imagelayer") {
                reader_.Fail(where, "unknown layer type \"" + type + "\"");
            }
        }
    }

    void ReadTileLayer(const Json& layer, const std::string& name, const std::string& where, double x, double y) {
        const int width = reader_.RequireInt(layer, "width", where, 1);
        const int height = reader_.RequireInt(layer, "height", where, 1);
        const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
        if (count > kMaxTiles) reader_.Fail(where, "the layer is larger than " + std::to_string(kMaxTiles) + " tiles");
        std::vector<uint32_t> gids = ReadTileData(layer, count, reader_, where);

        SceneObject& object = builder_.AddObject(name, nullptr);
        builder_.SetSource(object, reader_.File(), where);
        TileLayer& tiles = object.AddComponent<TileLayer>();
        const Vector2 tileSize{static_cast<float>(tileWidth_ / pixelsPerUnit_),
                               static_cast<float>(tileHeight_ / pixelsPerUnit_)};
        // The layer object sits at the bottom-left corner of its own grid.
        const double bottom =
            static_cast<double>(height_) * tileHeight_ - y - static_cast<double>(height) * tileHeight_;
        // Tiled's y counts down from the map's top while the world's counts up from its bottom, so
        // the layer's lower edge is the map's height less the offset less the layer's height. In a
        // map of 20 rows of 16 pixels, a layer of 10 rows at offset 32 gives 320 - 32 - 160 = 128
        // pixels, or 8 units at 16 pixels per unit.
        object.GetTransform().SetLocalPosition(
            {static_cast<float>(x / pixelsPerUnit_), static_cast<float>(bottom / pixelsPerUnit_), 0.0f});
        // The extent of all tile layers together, for the map's camera bounds.
        const Vector2 low{static_cast<float>(x / pixelsPerUnit_), static_cast<float>(bottom / pixelsPerUnit_)};
        const Vector2 high =
            low + Vector2{tileSize.x * static_cast<float>(width), tileSize.y * static_cast<float>(height)};
        // The first layer sets the corners outright, since merging would draw their starting
        // values into the extent. Later layers only widen it: x from 0 to 20 joined with 15 to 30
        // gives 0 to 30.
        if (tilesHigh_.x <= tilesLow_.x) {
            tilesLow_ = low;
            tilesHigh_ = high;
        } else {
            tilesLow_ = {std::min(tilesLow_.x, low.x), std::min(tilesLow_.y, low.y)};
            tilesHigh_ = {std::max(tilesHigh_.x, high.x), std::max(tilesHigh_.y, high.y)};
        }
        // Checked before SetTiles, which takes the ids away by move. At a width of 10, index 23 is
        // reported as column 3, row 2, and the id is shown without its flip bits.
        for (size_t i = 0; i < gids.size(); ++i) {
            const uint32_t gid = gids[i];
            if (gid != 0 && tiles.TilesetOf(gid) == nullptr && !BelongsToTileset(gid)) {
                reader_.Fail(where,
                             "tile id " + std::to_string(gid & ~TileLayer::kFlipFlags) + " at column " +
                                 std::to_string(i % static_cast<size_t>(width)) + ", row " +
                                 std::to_string(i / static_cast<size_t>(width)) + " belongs to no tileset");
            }
        }
        // The tileset list is copied, not moved, because the layers that follow need it too; the
        // Tileset objects behind it are shared.
        tiles.SetTiles(width, height, tileSize, std::move(gids), tilesets_);
        // Blocking cells (the layer's or their tileset's "collides") become merged outlines; none, no shapes.
        object.AddComponent<TilemapCollider2D>();
        ApplyProperties(object, ReadProperties(layer, reader_, where), where);
    }

    // A tileset with firstGid 101 and 50 tiles owns the ids 101 to 150; 151 must belong to another
    // one or it is an error. The flip bits are masked off first, as they would lift a valid id far
    // above its range.
    bool BelongsToTileset(uint32_t gid) const {
        const uint32_t id = gid & ~TileLayer::kFlipFlags;
        for (const auto& ref : tilesets_) {
            if (ref.firstGid <= id && id < ref.firstGid + static_cast<uint32_t>(ref.tileset->tileCount)) return true;
        }
        return false;
    }

    void ReadObject(const Json& node, const std::string& layerWhere, double offsetX, double offsetY) {
        const int id = reader_.RequireInt(node, "id", layerWhere, 1);
        const std::string name = reader_.String(node, "name", layerWhere);
        const std::string where = (name.empty() ? std::string("#") : "'" + name + "' #") + std::to_string(id);
        if (node.contains("template")) {
            reader_.Fail(where, "object templates are not supported; detach the template in Tiled");
        }
        // Ids must be unique across all layers and groups of the map, because object properties
        // refer to their targets by id alone.
        if (ids_.contains(id)) reader_.Fail(where, "two objects share the id " + std::to_string(id));
        // Tiled versions differ in which key holds an object's class, so "type" is read when
        // "class" is empty. The class is the name of the prefab to make; without one the object
        // starts with no prefab behind it.
        std::string className = reader_.String(node, "class", where);
        if (className.empty()) className = reader_.String(node, "type", where);

        SceneObject* object = nullptr;
        try {
            object = className.empty() ? &builder_.AddObject(name.empty() ? "Object" : name, nullptr)
                                       : &builder_.AddPrefab(engine_.GetContent().GetPrefab(className), nullptr);
        } catch (const ContentError& error) {
            reader_.Fail(where, error.what());
        }
        // An unnamed object made from a prefab is not renamed here, so it keeps the name the
        // builder gave it.
        if (!name.empty()) object->SetName(name);
        ids_[id] = object;
        PlaceObject(*object, node, where, offsetX, offsetY);
        builder_.SetSource(*object, reader_.File(), where);
        // The drawn size is recorded before the object's own properties are; this order is what
        // lets a size property from the map win over the drawn rectangle.
        if (!className.empty()) SizeDrawnVolume(*object, engine_.GetContent().GetPrefab(className), node, where);
        ApplyProperties(*object, ReadProperties(node, reader_, where), where);
    }

    // Volumes are drawn in Tiled: a rectangle whose prefab's root has a trigger box gives that box its size (a
    // `BoxCollider2D.size` property still wins), and so does one whose root holds camera bounds. Solid boxes keep
    // the prefab's size, so a player or an enemy dropped as a rectangle keeps its body.
    void SizeDrawnVolume(SceneObject& object, const Prefab& prefab, const Json& node, const std::string& where) {
        const double w = reader_.Number(node, "width", where, 0.0);
        const double h = reader_.Number(node, "height", where, 0.0);
        const bool rectangle = !PlacedByAnchor(node, where) && !node.contains("ellipse") && !node.contains("gid");
        if (!rectangle || w <= 0.0 || h <= 0.0) return;
        // Only the prefab's root is searched, and the first component that fits ends the search,
        // so one rectangle sizes one component. Drawn 48 by 32 pixels at 16 pixels per unit, it
        // gives [3, 2].
        const Json& root = prefab.Root();
        if (!root.contains("components") || !root["components"].is_array()) return;
        const Json size = Json::array({w / pixelsPerUnit_, h / pixelsPerUnit_});
        for (const Json& component : root["components"]) {
            if (component.value("type", "") == "CameraBounds") {
                builder_.AddOverride(object, "CameraBounds.size", size, reader_.File(), where);
                return;
            }
            if (component.value("type", "") != "BoxCollider2D" || !component.contains("fields")) continue;
            const Json& fields = component["fields"];
            // A box that does not state isTrigger as true counts as solid and is passed over, as
            // is one without fields above; the search then goes on to the next component.
            if (!fields.is_object() || fields.value("isTrigger", false) != true) continue;
            builder_.AddOverride(object, "BoxCollider2D.size", size, reader_.File(), where);
            return;
        }
    }

    // Points, polygons and polylines are placed by their anchor point; rectangles, ellipses and tiles have a size.
    bool PlacedByAnchor(const Json& node, const std::string& where) const {
        return reader_.Bool(node, "point", where, false) || node.contains("polygon") || node.contains("polyline");
    }

    // Rectangles and tiles are placed by their centre, points and shapes by their anchor point.
    void PlaceObject(SceneObject& object, const Json& node, const std::string& where, double offsetX,
                     double offsetY) const {
        const double x = reader_.Number(node, "x", where, 0.0) + offsetX;
        const double y = reader_.Number(node, "y", where, 0.0) + offsetY;
        const double w = reader_.Number(node, "width", where, 0.0);
        const double h = reader_.Number(node, "height", where, 0.0);
        const double rotation = reader_.Number(node, "rotation", where, 0.0);
        const bool point = PlacedByAnchor(node, where);
        const bool tile = node.contains("gid");
        double dx = point ? 0.0 : w / 2.0;
        double dy = point ? 0.0 : (tile ? -h / 2.0 : h / 2.0);  // tile objects hang from their bottom-left
        // Tiled turns clockwise on a y-down screen about the anchor.
        const double radians = rotation * std::numbers::pi / 180.0;
        // Turns the step from anchor to centre by the object's rotation. A 40 by 20 rectangle at
        // (100, 50) turned by 90 has dx 20 and dy 10, so its centre lands at (100 - 10, 50 + 20) =
        // (90, 70). A point has no such step and stays at its anchor whatever its rotation.
        const double cx = x + dx * std::cos(radians) - dy * std::sin(radians);
        const double cy = y + dx * std::sin(radians) + dy * std::cos(radians);
        const double mapHeight = static_cast<double>(height_) * tileHeight_;
        // Only here does y turn over: in a map 320 pixels high, the centre (90, 70) becomes (90,
        // 250) pixels, or (5.625, 15.625) units at 16 pixels per unit. The z stays as it was,
        // since Tiled gives none.
        object.GetTransform().SetLocalPosition({static_cast<float>(cx / pixelsPerUnit_),
                                                static_cast<float>((mapHeight - cy) / pixelsPerUnit_),
                                                object.GetTransform().LocalPosition().z});
        // The sign changes because a clockwise turn is negative where y points up. A rotation
        // other than zero replaces the z angle instead of adding to it; zero leaves the object's
        // own angle alone, so a prefab turned by itself stays turned.
        if (rotation != 0.0) {
            Vector3 angles = object.GetTransform().LocalEulerAngles();
            angles.z = static_cast<float>(-rotation);
            object.GetTransform().SetLocalEulerAngles(angles);
        }
    }

    void ApplyProperties(SceneObject& object, const Properties& properties, const std::string& where) {
        const ProjectSettings& project = engine_.GetProject();
        for (const auto& [name, value] : properties.reserved) {
            // A tag or layer that is not text is looked up as an empty name, while the error
            // message shows the value as the map gave it.
            const std::string text = value.is_string() ? value.get<std::string>() : std::string();
            if (name == "tag") {
                if (!project.HasTag(text)) {
                    throw ContentError(reader_.File(), where, name,
                                       DescribeJson(value) + " is not a tag of assets/project.json");
                }
                object.SetTag(text);
            } else if (name == "layer") {
                const int layer = project.LayerIndex(text);
                if (layer < 0) {
                    throw ContentError(reader_.File(), where, name,
                                       DescribeJson(value) + " is not a layer of assets/project.json");
                }
                object.SetLayer(layer);
            } else {
                // Only "active" is left here, as ReadProperties lets no other name into the
                // reserved ones.
                if (!value.is_boolean()) throw ContentError(reader_.File(), where, name, "must be a bool property");
                object.SetActive(value.get<bool>());
            }
        }
        // Field names are not checked here. Each goes to the builder in file order, together with
        // the file and the place in it that the value came from.
        for (const auto& [name, value] : properties.fields) {
            builder_.AddOverride(object, name, value, reader_.File(), where);
        }
    }

    Engine& engine_;
    ObjectBuilder& builder_;
    // The loader's table, which LoadText has also handed to the builder; ReadObject fills it and
    // uses it to find duplicate ids.
    std::unordered_map<int, SceneObject*>& ids_;
    std::filesystem::path file_;
    JsonReader reader_;
    // The map's size in tiles, followed by a tile's size in pixels. height_ * tileHeight_ is the
    // map's height in pixels, the line from which each y is turned over.
    int width_ = 0;
    int height_ = 0;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    // A double, so dividing the whole-number tile sizes by it keeps the fraction: 24 pixels at 16
    // per unit make 1.5 units, not 1.
    double pixelsPerUnit_ = 16.0;
    std::vector<TileLayer::TilesetRef> tilesets_;
    // The corners of the tile layers' extent; none yet while high is not beyond low.
    Vector2 tilesLow_;
    Vector2 tilesHigh_;
};

}  // namespace

// The text need not come from `file`, which is not opened here: the path names the source in
// errors and is the base for the tilesets the map refers to. The builder is given the id table by
// address before it is filled, so it sees the objects as they are added.
void TiledMapLoader::LoadText(const std::string& text, const std::filesystem::path& file) {
    builder_.SetObjectIds(&objectIds_);
    MapBuild(engine_, builder_, objectIds_, file).Run(ParseJsonText(text, file.generic_string()));
}

}  // namespace leapling
