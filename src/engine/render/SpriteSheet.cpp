/*
 * Turns a sheet's JSON into a list of frames and finds frames in it by position or by name. Load
 * checks the root first, then each frame in turn, and returns a sheet only once the whole list has
 * passed. Frames keep the order of the JSON list, so an index is a position in it.
 */
#include "engine/render/SpriteSheet.h"

#include "engine/content/JsonFile.h"
#include "engine/content/JsonReader.h"

namespace leapling {
namespace {

using Json = nlohmann::json;

constexpr int kMaxPixel = 1 << 16;

}  // namespace

SpriteSheet SpriteSheet::Load(const std::filesystem::path& jsonFile) {
    const std::string file = jsonFile.generic_string();
    const Json root = ReadJsonFile(jsonFile);
    const JsonReader reader(file);
    if (!root.is_object() || !root.contains("frames") || !root["frames"].is_array()) {
        reader.Fail("", "frames", "a sprite sheet needs a \"frames\" list");
    }
    SpriteSheet sheet;
    for (const Json& node : root["frames"]) {
        // Counts the frames finished so far, so it is the zero-based position of the one being
        // read: an error in the third reads "frame 2".
        const std::string where = "frame " + std::to_string(sheet.frames_.size());
        Frame frame;
        frame.name = reader.String(node, "name", where);
        frame.rect = {
            reader.RequireInt(node, "x", where, 0, kMaxPixel), reader.RequireInt(node, "y", where, 0, kMaxPixel),
            reader.RequireInt(node, "w", where, 0, kMaxPixel), reader.RequireInt(node, "h", where, 0, kMaxPixel)};
        if (node.contains("pivot")) {
            const Json& pivot = node["pivot"];
            if (!pivot.is_array() || pivot.size() != 2 || !pivot[0].is_number() || !pivot[1].is_number()) {
                reader.Fail(where, "pivot", "expected [x, y] as fractions of the frame");
            }
            frame.pivot = {pivot[0].get<float>(), pivot[1].get<float>()};
        }
        sheet.frames_.push_back(std::move(frame));
    }
    return sheet;
}

const SpriteSheet::Frame* SpriteSheet::FindFrame(int index) const {
    return index >= 0 && static_cast<size_t>(index) < frames_.size() ? &frames_[static_cast<size_t>(index)] : nullptr;
}

// Searches from the front, so the first of two frames with the same name is found. The pointer
// leads into this sheet's own list and must not outlive it.
const SpriteSheet::Frame* SpriteSheet::FindFrame(const std::string& name) const {
    for (const Frame& frame : frames_) {
        if (frame.name == name) return &frame;
    }
    return nullptr;
}

}  // namespace leapling
