/*
 * Loads content files as text or as JSON and reports a failure as a ContentError that names the
 * file. ReadJsonFile chains reading and parsing; a caller that already holds the text goes to
 * ParseJsonText with a label for the messages. DescribeJson words a value for use in such
 * messages.
 */
#include "engine/JsonFile.h"

#include "engine/ContentError.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace leapling {

std::string ReadTextFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a folder or a path that cannot
    // be examined also ends up as "file not found".
    if (!std::filesystem::is_regular_file(path, error)) {
        throw ContentError(path.generic_string(), "", "", "file not found");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path.generic_string(), "", "", std::string("cannot read: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json ParseJsonText(const std::string& text, const std::string& fileLabel) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // nlohmann's message starts with its own prefix; keep the useful tail (position and reason).
        std::string reason = error.what();
        if (const size_t at = reason.find("parse error"); at != std::string::npos) reason = reason.substr(at);
        throw ContentError(fileLabel, "", "", "malformed JSON: " + reason);
    }
}

nlohmann::json ReadJsonFile(const std::filesystem::path& path) {
    return ParseJsonText(ReadTextFile(path), path.generic_string());
}

std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return std::string("boolean ") + (value.get<bool>() ? "true" : "false");
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "number " + value.dump();
        case nlohmann::json::value_t::string: {
            std::string text = value.dump();
            // The dumped text counts its quotes and escapes: a plain 50-letter word dumps to 52
            // characters and is shown as the opening quote, its first 36 letters, an ellipsis and
            // a closing quote.
            if (text.size() > 40) text = text.substr(0, 37) + "...\"";
            return "string " + text;
        }
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

}  // namespace leapling
