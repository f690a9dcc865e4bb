#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace leapling {

// Decodes base64 in either alphabet (standard "+/" as Tiled writes, URL-safe "-_" as web tokens use), padding
// and line breaks optional. Nothing when another character appears.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace leapling
