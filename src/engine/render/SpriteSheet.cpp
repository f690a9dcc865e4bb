#include "engine/render/SpriteSheet.h"

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"

namespace leapling {
namespace {

using Json = nlohmann::json;

int PixelField(const Json& frame, const char* key, const std::string& file, const std::string& where) {
    if (!frame.contains(key) || !frame[key].is_number_integer() || frame[key].get<int64_t>() < 0 ||
        frame[key].get<int64_t>() > 1 << 16) {
        throw ContentError(file, where, key, "expected a whole number of pixels from 0 to 65536");
    }
    return frame[key].get<int>();
}

}  // namespace

SpriteSheet SpriteSheet::Load(const std::filesystem::path& jsonFile) {
    const std::string file = jsonFile.generic_string();
    const Json root = ReadJsonFile(jsonFile);
    if (!root.is_object() || !root.contains("frames") || !root["frames"].is_array()) {
        throw ContentError(file, "", "frames", "a sprite sheet needs a \"frames\" list");
    }
    SpriteSheet sheet;
    for (const Json& node : root["frames"]) {
        const std::string where = "frame " + std::to_string(sheet.frames_.size());
        if (!node.is_object()) throw ContentError(file, where, "", "expected an object, got " + DescribeJson(node));
        Frame frame;
        if (node.contains("name")) {
            if (!node["name"].is_string()) throw ContentError(file, where, "name", "expected a string");
            frame.name = node["name"].get<std::string>();
        }
        frame.rect = {PixelField(node, "x", file, where), PixelField(node, "y", file, where),
                      PixelField(node, "w", file, where), PixelField(node, "h", file, where)};
        if (node.contains("pivot")) {
            const Json& pivot = node["pivot"];
            if (!pivot.is_array() || pivot.size() != 2 || !pivot[0].is_number() || !pivot[1].is_number()) {
                throw ContentError(file, where, "pivot", "expected [x, y] as fractions of the frame");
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

const SpriteSheet::Frame* SpriteSheet::FindFrame(const std::string& name) const {
    for (const Frame& frame : frames_) {
        if (frame.name == name) return &frame;
    }
    return nullptr;
}

}  // namespace leapling
