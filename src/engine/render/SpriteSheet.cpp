/*
 * Turns a sprite sheet's JSON into frames kept in file order and finds them again by position or
 * by name. Load reads the whole document first, insists on a top-level list, then checks each
 * entry through one reader that carries the file name for its messages. Both lookups return
 * pointers into the sheet's own vector, so a pointer lasts only as long as those frames do.
 */
#include "engine/render/SpriteSheet.h"

#include "engine/content/JsonFile.h"
#include "engine/content/JsonReader.h"

#include <cmath>

namespace leapling {
namespace {

using Json = nlohmann::json;

// Bounds each rect value on its own, so x + w reaches at most 131072 and cannot overflow an int.
constexpr int kMaxPixel = 1 << 16;
// A pivot is a fraction of its frame; one far outside it only puts the picture off its object.
constexpr int kMaxPivot = 100;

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
        // Taken before the push_back, so the first entry is "frame 0", the same number
        // FindFrame(int) takes.
        const std::string where = "frame " + std::to_string(sheet.frames_.size());
        Frame frame;
        frame.name = reader.String(node, "name", where);
        // A frame has at least one pixel each way: the renderer scales by whole multiples of its size.
        frame.rect = {
            reader.RequireInt(node, "x", where, 0, kMaxPixel), reader.RequireInt(node, "y", where, 0, kMaxPixel),
            reader.RequireInt(node, "w", where, 1, kMaxPixel), reader.RequireInt(node, "h", where, 1, kMaxPixel)};
        if (node.contains("pivot")) {
            const Json& pivot = node["pivot"];
            // Order matters: array, length and number types are settled before any element is read
            // as a double.
            if (!pivot.is_array() || pivot.size() != 2 || !pivot[0].is_number() || !pivot[1].is_number() ||
                std::fabs(pivot[0].get<double>()) > kMaxPivot || std::fabs(pivot[1].get<double>()) > kMaxPivot) {
                reader.Fail(where, "pivot",
                            "expected [x, y] as fractions of the frame, each within " + std::to_string(kMaxPivot));
            }
            frame.pivot = {static_cast<float>(pivot[0].get<double>()), static_cast<float>(pivot[1].get<double>())};
        }
        sheet.frames_.push_back(std::move(frame));
    }
    return sheet;
}

const SpriteSheet::Frame* SpriteSheet::FindFrame(int index) const {
    return index >= 0 && static_cast<size_t>(index) < frames_.size() ? &frames_[static_cast<size_t>(index)] : nullptr;
}

// A linear scan in file order: when two frames share a name, the earlier one is returned.
const SpriteSheet::Frame* SpriteSheet::FindFrame(const std::string& name) const {
    for (const Frame& frame : frames_) {
        if (frame.name == name) return &frame;
    }
    return nullptr;
}

}  // namespace leapling
