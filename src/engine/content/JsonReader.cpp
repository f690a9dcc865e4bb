/*
 * Checks parsed JSON values and hands them on as C++ values, or throws through Fail. The As
 * functions check one value; the functions that take a key look it up with Find or Member and pass
 * what they get to the matching As function. RequireInt, for example, goes through Member and
 * Find, then AsInt. The only state is the file label for messages, so calls may come in any order.
 */
#include "engine/content/JsonReader.h"

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"

#include <algorithm>
#include <cmath>

namespace leapling {

// Never returns, so the callers use a value right after their check without an else.
void JsonReader::Fail(const std::string& object, const std::string& field, const std::string& problem) const {
    throw ContentError(file_, object, field, problem);
}

void JsonReader::ExpectObject(const Json& value, const std::string& object, const std::string& field) const {
    if (!value.is_object()) Fail(object, field, "expected an object, got " + DescribeJson(value));
}

std::string JsonReader::AsString(const Json& value, const std::string& object, const std::string& field) const {
    if (!value.is_string()) Fail(object, field, "expected a string, got " + DescribeJson(value));
    return value.get<std::string>();
}

std::vector<std::string> JsonReader::AsStrings(const Json& value, const std::string& object,
                                               const std::string& field) const {
    if (!value.is_array()) Fail(object, field, "expected an array of strings, got " + DescribeJson(value));
    std::vector<std::string> items;
    // A wrong item is reported under the field of the whole array, without its position. An empty
    // array gives an empty list.
    for (const Json& item : value) items.push_back(AsString(item, object, field));
    return items;
}

double JsonReader::AsNumber(const Json& value, const std::string& object, const std::string& field) const {
    // The type is tested first because get<double>() on, say, a string would throw the JSON
    // library's own exception, which names no file or field.
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        Fail(object, field, "expected a number, got " + DescribeJson(value));
    }
    return value.get<double>();
}

double JsonReader::AsNumber(const Json& value, const std::string& object, const std::string& field, double min,
                            double max) const {
    const double number = AsNumber(value, object, field);
    // Both ends are allowed. NaN would pass these comparisons, but the call above has already
    // refused it.
    if (number < min || number > max) {
        Fail(object, field,
             "expected a number from " + NumberText(min) + " to " + NumberText(max) + ", got " + DescribeJson(value));
    }
    return number;
}

int JsonReader::AsInt(const Json& value, const std::string& object, const std::string& field, int min, int max) const {
    // A number written as 3.0 is stored as floating point and refused, even though it is whole.
    // The limits are compared in 64 bits, before the cast, so 3000000000 is refused instead of
    // being cut down to an int.
    if (!value.is_number_integer() || value.get<int64_t>() < min || value.get<int64_t>() > max) {
        std::string expected = "a whole number";
        // A limit at the end of the int range is left out of the message: min 0 with the default
        // max reads "a whole number from 0".
        if (min != std::numeric_limits<int>::min()) expected += " from " + std::to_string(min);
        if (max != std::numeric_limits<int>::max()) expected += " to " + std::to_string(max);
        Fail(object, field, "expected " + expected + ", got " + DescribeJson(value));
    }
    return static_cast<int>(value.get<int64_t>());
}

bool JsonReader::AsBool(const Json& value, const std::string& object, const std::string& field) const {
    if (!value.is_boolean()) Fail(object, field, "expected true or false, got " + DescribeJson(value));
    return value.get<bool>();
}

// Only looks for keys that are not allowed; an allowed key that is absent is no error here.
void JsonReader::RequireKeys(const Json& node, const std::string& object,
                             std::initializer_list<const char*> allowed) const {
    ExpectObject(node, object, "");
    for (const auto& item : node.items()) {
        const std::string& key = item.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return key == k; })) {
            Fail(object, "unknown key \"" + key + "\"");
        }
    }
}

// Null means the key is absent. A key present with a JSON null gives a pointer to that value, so
// the optional readers report a wrong type for it instead of using the fallback. The pointer leads
// into the node and lasts no longer than it.
const JsonReader::Json* JsonReader::Find(const Json& node, const std::string& key, const std::string& object) const {
    ExpectObject(node, object, "");
    const auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

// The result refers into the node, so the node must outlive it.
const JsonReader::Json& JsonReader::Member(const Json& node, const std::string& key, const std::string& object) const {
    const Json* value = Find(node, key, object);
    if (value == nullptr) Fail(object, key, "is missing");
    return *value;
}

std::string JsonReader::RequireString(const Json& node, const std::string& key, const std::string& object) const {
    // Member takes the key before the object, AsString the object before the field. Both are
    // strings, so a swap would compile and only garble the messages.
    return AsString(Member(node, key, object), object, key);
}

int JsonReader::RequireInt(const Json& node, const std::string& key, const std::string& object, int min,
                           int max) const {
    return AsInt(Member(node, key, object), object, key, min, max);
}

std::string JsonReader::String(const Json& node, const std::string& key, const std::string& object) const {
    const Json* value = Find(node, key, object);
    // An absent key and an empty string look the same to the caller.
    return value != nullptr ? AsString(*value, object, key) : std::string();
}

int JsonReader::Int(const Json& node, const std::string& key, const std::string& object, int fallback, int min,
                    int max) const {
    const Json* value = Find(node, key, object);
    // The limits apply to a value from the file, not to the fallback, so a fallback of -1 can mark
    // an absent key even when min is 0.
    return value != nullptr ? AsInt(*value, object, key, min, max) : fallback;
}

double JsonReader::Number(const Json& node, const std::string& key, const std::string& object, double fallback) const {
    const Json* value = Find(node, key, object);
    return value != nullptr ? AsNumber(*value, object, key) : fallback;
}

bool JsonReader::Bool(const Json& node, const std::string& key, const std::string& object, bool fallback) const {
    const Json* value = Find(node, key, object);
    return value != nullptr ? AsBool(*value, object, key) : fallback;
}

const JsonReader::Json& JsonReader::Array(const Json& node, const std::string& key, const std::string& object) const {
    // Static, so that the reference returned for an absent key stays valid after the call; all
    // callers share this one array.
    static const Json empty = Json::array();
    const Json* value = Find(node, key, object);
    if (value == nullptr) return empty;
    // Only the array itself is checked; its items are left to the caller.
    if (!value->is_array()) Fail(object, key, "expected an array, got " + DescribeJson(*value));
    return *value;
}

}  // namespace leapling
