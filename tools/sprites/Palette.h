#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace leapling::sprites {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// The game's one palette: each line of palette.txt gives a letter, a name and a colour,
//     k  outline      #14101c
// and a sprite source draws with those letters, one per pixel; '.' is always clear.
class Palette {
public:
    struct Entry {
        char letter = 0;
        std::string name;
        Rgba color;
    };

    // Throws std::runtime_error naming the file and line of a bad entry.
    static Palette Load(const std::filesystem::path& file);
    static Palette Parse(const std::string& text, const std::string& fileName);

    // The colour of a letter; nothing for a letter the palette does not have.
    std::optional<Rgba> Find(char letter) const;
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::array<int, 256> index_{};  // entry index + 1 by letter, 0 for none
};

}  // namespace leapling::sprites
