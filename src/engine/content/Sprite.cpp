/*
 * Splits a sprite reference into a sheet name and an optional frame after '#', throwing
 * std::invalid_argument when either part is malformed. The sheet is checked before it is stored,
 * and the frame is kept as text, with an index besides when it is a number.
 */
#include "engine/content/Sprite.h"

#include <charconv>
#include <stdexcept>

namespace leapling {
namespace {

// Sprite names come from content: they may name sub-folders of assets/sprites but never leave it.
void CheckSheetName(std::string_view text, std::string_view sheet) {
    const auto fail = [&](const std::string& why) {
        throw std::invalid_argument("sprite \"" + std::string(text) + "\" " + why);
    };
    if (sheet.empty()) fail("names no picture (expected \"folder/name\" or \"folder/name#frame\")");
    if (sheet.find('\\') != std::string_view::npos || sheet.front() == '/' || sheet.back() == '/') {
        fail("must be a plain name below assets/sprites such as \"player/run\"");
    }
    size_t start = 0;
    // Walks the segments between slashes: "player/run" checks "player", then "run". An empty
    // segment, as in "a//b", is refused like "." and "..".
    while (true) {
        const size_t slash = sheet.find('/', start);
        const size_t length = slash == std::string_view::npos ? sheet.npos : slash - start;
        const std::string_view segment = sheet.substr(start, length);
        if (segment.empty() || segment == "." || segment == "..") fail("must not leave assets/sprites");
        if (slash == std::string_view::npos) return;
        start = slash + 1;
    }
}

}  // namespace

Sprite::Sprite(std::string_view text) {
    // Empty text is accepted and means no sprite; "#3" is not, since its sheet part is empty.
    if (text.empty()) return;
    const size_t hash = text.find('#');
    const std::string_view sheet = text.substr(0, hash);
    CheckSheetName(text, sheet);
    sheet_ = std::string(sheet);
    if (hash == std::string_view::npos) return;
    const std::string_view frame = text.substr(hash + 1);
    if (frame.empty() || frame.find('#') != std::string_view::npos) {
        throw std::invalid_argument("sprite \"" + std::string(text) + "\" needs one frame index or name after '#'");
    }
    hasFrame_ = true;
    frameName_ = std::string(frame);
    int index = 0;
    const auto [end, error] = std::from_chars(frame.data(), frame.data() + frame.size(), index);
    // Only a whole, non-negative number that fits an int sets the index: "12" gives 12, while
    // "12a", "-1" and an overflowing number stay names only.
    if (error == std::errc() && end == frame.data() + frame.size() && index >= 0) frameIndex_ = index;
}

// Uses the frame as written, so "run#007" comes back unchanged although its index is 7.
std::string Sprite::Text() const { return hasFrame_ ? sheet_ + "#" + frameName_ : sheet_; }

}  // namespace leapling
