#pragma once

#include <string>
#include <string_view>

namespace leapling {

// Names a picture in assets/sprites: "gallery/star" is the whole of gallery/star.png; "player/run#3" is frame 3 of
// the sheet player/run.png (frames listed in player/run.json) and "player/run#Run3" the frame named "Run3".
// An empty sprite draws nothing (a plain square where a component says so).
class Sprite {
public:
    Sprite() = default;
    // Throws std::invalid_argument naming what is wrong with the text.
    explicit Sprite(std::string_view text);

    bool IsEmpty() const { return sheet_.empty(); }
    // The picture's name below assets/sprites, without ".png".
    const std::string& Sheet() const { return sheet_; }
    bool HasFrame() const { return hasFrame_; }
    // The frame after '#': an index when FrameIndex() >= 0, else a frame name.
    const std::string& FrameName() const { return frameName_; }
    int FrameIndex() const { return frameIndex_; }
    std::string Text() const;

    bool operator==(const Sprite&) const = default;

private:
    std::string sheet_;
    std::string frameName_;
    int frameIndex_ = -1;
    bool hasFrame_ = false;
};

}  // namespace leapling
