#pragma once

// Only for the .cpp files that parse content: pulls in the full JSON library.

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace leapling {

// Reads the values of one parsed content file and turns a wrong one into a ContentError that says where it sits:
// the file, the object the value belongs to ("layer 'Ground'", "state 'Run'"; empty at the top of a file) and the
// field (the key, or the path to it, such as "input.axes.Horizontal.deadZone"). Every loader reads through it, so
// a mistake reads the same in any file: "FILE: object OBJECT: field 'FIELD': expected a number, got string "a"".
// Malformed text is reported earlier, with its line and column, by ParseJsonText.
class JsonReader {
public:
    using Json = nlohmann::json;

    explicit JsonReader(std::string file) : file_(std::move(file)) {}

    const std::string& File() const { return file_; }

    [[noreturn]] void Fail(const std::string& object, const std::string& field, const std::string& problem) const;
    // A problem of an object as a whole.
    [[noreturn]] void Fail(const std::string& object, const std::string& problem) const { Fail(object, "", problem); }

    // Values, wherever they come from. Numbers are finite; a whole number lies from `min` to `max`.
    void ExpectObject(const Json& value, const std::string& object, const std::string& field) const;
    std::string AsString(const Json& value, const std::string& object, const std::string& field) const;
    std::vector<std::string> AsStrings(const Json& value, const std::string& object, const std::string& field) const;
    double AsNumber(const Json& value, const std::string& object, const std::string& field) const;
    double AsNumber(const Json& value, const std::string& object, const std::string& field, double min,
                    double max) const;
    int AsInt(const Json& value, const std::string& object, const std::string& field,
              int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max()) const;
    bool AsBool(const Json& value, const std::string& object, const std::string& field) const;

    // Members of an object node; the key is the field. An absent optional member gives the fallback.
    // The node is an object holding no keys but the allowed ones.
    void RequireKeys(const Json& node, const std::string& object, std::initializer_list<const char*> allowed) const;
    const Json& Member(const Json& node, const std::string& key, const std::string& object) const;
    std::string RequireString(const Json& node, const std::string& key, const std::string& object) const;
    int RequireInt(const Json& node, const std::string& key, const std::string& object, int min = 0,
                   int max = std::numeric_limits<int>::max()) const;
    std::string String(const Json& node, const std::string& key, const std::string& object) const;
    int Int(const Json& node, const std::string& key, const std::string& object, int fallback,
            int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max()) const;
    double Number(const Json& node, const std::string& key, const std::string& object, double fallback) const;
    bool Bool(const Json& node, const std::string& key, const std::string& object, bool fallback) const;
    // An empty array when absent.
    const Json& Array(const Json& node, const std::string& key, const std::string& object) const;

private:
    const Json* Find(const Json& node, const std::string& key, const std::string& object) const;

    std::string file_;
};

}  // namespace leapling
