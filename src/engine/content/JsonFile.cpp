#include "engine/content/JsonFile.h"

#include "engine/content/ContentError.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace leapling {
namespace {

// Far deeper than any map or prefab needs. Deeper text is damaged or hostile, and would overflow the stack in
// the recursive readers of layers and object trees, and in nlohmann's own recursive copies.
constexpr int kMaxNesting = 256;

// Whether arrays and objects nest deeper than kMaxNesting, not counting brackets inside strings.
bool NestsTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::string ReadTextFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status)) {
        throw ContentError(path.generic_string(), "", "", "is a folder, not a file");
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw ContentError(path.generic_string(), "", "", "is not a regular file");
    }
    if (!std::filesystem::is_regular_file(status)) throw ContentError(path.generic_string(), "", "", "file not found");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path.generic_string(), "", "", std::string("cannot read: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json ParseJsonText(const std::string& text, const std::string& fileLabel) {
    if (NestsTooDeep(text)) {
        throw ContentError(fileLabel, "", "",
                           "malformed JSON: nested more than " + std::to_string(kMaxNesting) + " levels deep");
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // Syntax errors, and numbers too large for a double. nlohmann's message starts with its own prefix in
        // brackets; keep the useful tail (position and reason).
        std::string reason = error.what();
        if (const size_t at = reason.find("] "); at != std::string::npos) reason = reason.substr(at + 2);
        throw ContentError(fileLabel, "", "", "malformed JSON: " + reason);
    }
}

nlohmann::json ReadJsonFile(const std::filesystem::path& path) {
    return ParseJsonText(ReadTextFile(path), path.generic_string());
}

std::string NumberText(double value) {
    char text[32];
    const bool whole = std::fabs(value) < 1e15 && value == std::trunc(value);
    const auto result = whole ? std::to_chars(text, text + sizeof(text), static_cast<long long>(value))
                              : std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return std::string("boolean ") + (value.get<bool>() ? "true" : "false");
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "number " + value.dump();
        case nlohmann::json::value_t::string: {
            std::string text = value.dump();
            if (text.size() > 40) text = text.substr(0, 37) + "...\"";
            return "string " + text;
        }
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

}  // namespace leapling
