/*
 * Decodes base64 by shifting six bits per character into a buffer and taking a byte out as soon as
 * eight are there.
 */
#include "engine/content/Base64.h"

namespace leapling {

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    auto digit = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+' || c == '-') return 62;
        if (c == '/' || c == '_') return 63;
        return -1;
    };
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=' || c == '\n' || c == '\r' || c == ' ') continue;
        const int value = digit(c);
        if (value < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        // For "TW" the values 19 and 22 make 12 bits, 1238; shifted right by 4 that is 77, 'M',
        // and four bits wait for the next character.
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFFu));
        }
    }
    // Fewer than eight leftover bits are dropped without an error.
    return bytes;
}

}  // namespace leapling
