/*
 * Reads the palette text into a list of entries and a table from letter to entry, then answers
 * colour lookups from that table. Each line is split into words, checked and stored before the
 * next is read, so the first bad line ends the load with an exception. The list keeps the order of
 * the file.
 */
#include "Palette.h"

#include "SpriteSource.h"

#include <sstream>
#include <stdexcept>

namespace leapling::sprites {

namespace {

// "#RRGGBB" or "#RRGGBBAA"; nothing when the text is neither.
std::optional<Rgba> ParseHexColor(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts opaque, so the six-digit form needs no special case.
    uint8_t channels[4] = {0, 0, 0, 255};
    // Takes two digits at a time from 1, 3, 5 and, in the long form, 7. For "1c" the value is 1 *
    // 16 + 12 = 28.
    for (size_t i = 1; i < text.size(); i += 2) {
        unsigned value = 0;
        for (size_t j = i; j < i + 2; ++j) {
            const char c = text[j];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                                   : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        channels[(i - 1) / 2] = static_cast<uint8_t>(value);
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

Palette Palette::Load(const std::filesystem::path& file) { return Parse(ReadTextFile(file), file.string()); }

Palette Palette::Parse(const std::string& text, const std::string& fileName) {
    Palette palette;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string letter, name, color, extra;
        // Skips blank lines and comments, which also means '#' cannot be a palette letter.
        if (!(words >> letter) || letter[0] == '#') continue;
        // Throws every time, so the code after a failed check can rely on it, as the use of the
        // parsed colour does.
        const auto fail = [&](const std::string& what) {
            throw std::runtime_error(fileName + ":" + std::to_string(number) + ": " + what);
        };
        // A fourth word is an error, so a comment cannot follow an entry on its line.
        if (!(words >> name >> color) || (words >> extra)) fail("expected 'LETTER NAME #RRGGBB[AA]'");
        if (letter.size() != 1 || letter[0] == '.' || letter[0] <= ' ' || letter[0] > '~')
            fail("the letter '" + letter + "' must be one printable character other than '.'");
        const auto rgba = ParseHexColor(color);
        if (!rgba) fail("'" + color + "' is not a colour of the form #RRGGBB or #RRGGBBAA");
        const auto slot = static_cast<unsigned char>(letter[0]);
        if (palette.index_[slot] != 0)
            fail("the letter '" + letter + "' is already '" + palette.entries_[palette.index_[slot] - 1].name + "'");
        palette.entries_.push_back({letter[0], name, *rgba});
        // Stored after the push, so the first entry gets 1 and 0 stays free to mean an unused
        // letter.
        palette.index_[slot] = static_cast<int>(palette.entries_.size());
    }
    return palette;
}

std::optional<Rgba> Palette::Find(char letter) const {
    if (letter == '.') return Rgba{};
    // The cast keeps a char with a negative value from indexing before the table.
    const int index = index_[static_cast<unsigned char>(letter)];
    if (index == 0) return std::nullopt;
    return entries_[index - 1].color;
}

}  // namespace leapling::sprites
