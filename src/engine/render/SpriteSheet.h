#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/RenderDevice.h"

#include <filesystem>
#include <string>
#include <vector>

namespace leapling {

// The frames of a sprite sheet: NAME.json beside NAME.png in assets/sprites, written by the asset tools:
//     {"frames": [{"name": "Run0", "x": 0, "y": 0, "w": 16, "h": 16, "pivot": [0.5, 0]}, ...]}
// x and y are the frame's top-left pixel in the picture; the pivot is a fraction of the frame from its
// bottom-left corner (default [0.5, 0.5], the centre) and is the point placed on the object.
class SpriteSheet {
public:
    struct Frame {
        std::string name;
        PixelRect rect;
        Vector2 pivot{0.5f, 0.5f};
    };

    // Throws ContentError naming the file and what is wrong.
    static SpriteSheet Load(const std::filesystem::path& jsonFile);

    const std::vector<Frame>& Frames() const { return frames_; }
    // By index or name; nullptr when there is no such frame.
    const Frame* FindFrame(int index) const;
    const Frame* FindFrame(const std::string& name) const;

private:
    std::vector<Frame> frames_;
};

}  // namespace leapling
