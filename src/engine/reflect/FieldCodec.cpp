/*
 * Converts field values between JSON and C++ types, one Read and one Write overload per type. A
 * Read checks the JSON's kind and range before it assigns, and reports a bad value by throwing
 * FieldError, so the target keeps its old value. Reads that refer to objects or sounds go through
 * the FieldContext; the others ignore it. The CheckRange overloads test a value already read
 * against a field's limits, and the helpers at the end handle members and elements of objects and
 * lists.
 */
#include "engine/reflect/FieldCodec.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace leapling {

// A context that leaves this as it is refuses sound names. A null sound still reads, because the
// AudioClip Read clears the pointer without asking the context.
std::shared_ptr<const AudioClip> FieldContext::LoadAudioClip(std::string_view name) {
    throw FieldError("the sound '" + std::string(name) + "' cannot be named here");
}

}  // namespace leapling

namespace leapling::codec {
namespace {

// Being noreturn, it lets the Read overloads use it as a guard: the code after a failed check does
// not run.
[[noreturn]] void Expected(const std::string& what, const Json& value) {
    throw FieldError("expected " + what + ", got " + DescribeJson(value));
}

// The double whose shortest text is the float's shortest text, so reports print 0.1 and not 0.100000001.
double ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    // to_chars writes no terminating zero, so one byte is held back for the one strtod needs.
    const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

void WriteFloat(Json& out, float value) {
    // JSON has no infinities or NaN; they show as null.
    out = std::isfinite(value) ? Json(ShortestDouble(value)) : Json(nullptr);
}

float ReadFloat(const Json& value) {
    if (!value.is_number()) Expected("a number", value);
    const double number = value.get<double>();
    // Checked as a double, because converting a value beyond the float range is undefined: 1e39 is
    // refused here and not cast.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        Expected("a number within the range of a float", value);
    }
    return static_cast<float>(number);
}

// Scalars read through here hold no references.
class NoContext final : public FieldContext {
public:
    SceneObject* ResolveObject(const Json&) override { return nullptr; }
    std::string TypeName(std::type_index type) const override { return type.name(); }
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

namespace {

void CheckAxis(double value, const FieldRange& range, const char* axis) {
    // Both ends are allowed. Asking whether the value is inside, and not whether it is outside,
    // also refuses NaN, for which each comparison is false.
    if (value >= range.min && value <= range.max) return;
    throw FieldError("must be from " + NumberText(range.min) + " to " + NumberText(range.max) + axis + ", got " +
                     NumberText(value));
}

}  // namespace

void CheckRange(int value, const FieldRange& range) { CheckAxis(value, range, ""); }
// Widened directly, 0.1f would be about 0.1000000015 and exceed a maximum of 0.1 held as a double;
// its shortest form compares and prints as 0.1.
void CheckRange(float value, const FieldRange& range) { CheckAxis(ShortestDouble(value), range, ""); }

void CheckRange(const Vector2& value, const FieldRange& range) {
    CheckAxis(ShortestDouble(value.x), range, " on x");
    CheckAxis(ShortestDouble(value.y), range, " on y");
}

// Checks x, then y, then z; the first axis out of range throws, so a report names one axis.
void CheckRange(const Vector3& value, const FieldRange& range) {
    CheckRange(Vector2{value.x, value.y}, range);
    CheckAxis(ShortestDouble(value.z), range, " on z");
}

void CheckAnimatedRange(const AnimatedValue& value, const FieldRange& range) {
    std::visit(
        [&range](const auto& held) {
            // Decided at compile time for each alternative: a held type that is not Ranged has no
            // limits to break and passes.
            if constexpr (Ranged<std::decay_t<decltype(held)>>) CheckRange(held, range);
        },
        value);
}

bool IsInt(const Json& value) {
    // Unsigned values come first because is_number_integer is true for them too, and reading a
    // huge one as int64_t would wrap: 18446744073709551615 would turn into -1 and pass.
    if (value.is_number_unsigned())
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    if (!value.is_number_integer()) return false;
    const int64_t whole = value.get<int64_t>();
    return whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max();
}

void Read(const Json& value, bool& out, FieldContext&) {
    if (!value.is_boolean()) Expected("true or false", value);
    out = value.get<bool>();
}

void Read(const Json& value, int& out, FieldContext&) {
    // Goes by how the number is stored, so 3.0 is refused although its value is whole. Two checks
    // give two messages: not whole, or too large for an int.
    if (!value.is_number_integer()) Expected("a whole number", value);
    if (!IsInt(value)) Expected("a whole number within the range of an int", value);
    out = value.get<int>();
}

void Read(const Json& value, float& out, FieldContext&) { out = ReadFloat(value); }

void Read(const Json& value, std::string& out, FieldContext&) {
    if (!value.is_string()) Expected("a string", value);
    out = value.get<std::string>();
}

void Read(const Json& value, Vector2& out, FieldContext&) {
    if (value.is_array() && value.size() == 2) {
        out = {ReadFloat(value[0]), ReadFloat(value[1])};
    } else if (value.is_object() && value.contains("x") && value.contains("y") && value.size() == 2) {
        out = {ReadFloat(value["x"]), ReadFloat(value["y"])};
    } else {
        Expected("[x, y]", value);
    }
}

void Read(const Json& value, Vector3& out, FieldContext&) {
    if (value.is_array() && (value.size() == 2 || value.size() == 3)) {
        // A missing z becomes 0, whatever `out` held before, so a two-element list is a valid
        // Vector3.
        out = {ReadFloat(value[0]), ReadFloat(value[1]), value.size() == 3 ? ReadFloat(value[2]) : 0.0f};
    } else if (value.is_object() && value.contains("x") && value.contains("y")) {
        out = {ReadFloat(value["x"]), ReadFloat(value["y"]), value.contains("z") ? ReadFloat(value["z"]) : 0.0f};
    } else {
        Expected("[x, y, z]", value);
    }
}

// Colours are [r, g, b] or [r, g, b, a] from 0 to 1, or Tiled's "#RRGGBB" / "#AARRGGBB".
void Read(const Json& value, Color& out, FieldContext&) {
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        out = {ReadFloat(value[0]), ReadFloat(value[1]), ReadFloat(value[2]),
               value.size() == 4 ? ReadFloat(value[3]) : 1.0f};
        return;
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            // Alpha starts at 1, so "#RRGGBB" comes out opaque.
            float channels[4] = {1, 1, 1, 1};  // a, r, g, b
            // Nine characters carry alpha and fill from slot 0; seven carry none and start at red,
            // slot 1.
            const size_t first = text.size() == 9 ? 0 : 1;
            bool valid = true;
            // Each pass reads the two digits after position i. For "#FF8000", i is 0, 2 and 4: FF
            // gives 1.0 in slot 1, 80 gives 128 / 255, about 0.502, in slot 2, and 00 gives 0 in
            // slot 3.
            for (size_t i = 0; i + 1 < text.size(); i += 2) {
                const int high = HexDigit(text[i + 1]);
                const int low = HexDigit(text[i + 2]);
                // A bad digit only clears the flag; the channel computed from its -1 is thrown
                // away, as `valid` cannot become true again.
                valid = valid && high >= 0 && low >= 0;
                channels[first + i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
            }
            if (valid) {
                // Reorders from a, r, g, b to the r, g, b, a of Color.
                out = {channels[1], channels[2], channels[3], channels[0]};
                return;
            }
        }
    }
    Expected("a colour ([r, g, b, a] or \"#AARRGGBB\")", value);
}

void Read(const Json& value, Ref<SceneObject>& out, FieldContext& context) { out = context.ResolveObject(value); }

void Read(const Json& value, Sprite& out, FieldContext&) {
    if (!value.is_string()) Expected("a sprite name such as \"player/run#3\"", value);
    try {
        out = Sprite(value.get<std::string>());
    } catch (const std::invalid_argument& error) {
        // Turned into a FieldError, so a malformed sprite name is reported like any other bad
        // value.
        throw FieldError(error.what());
    }
}

void Write(Json& out, bool value) { out = value; }
void Write(Json& out, int value) { out = value; }
void Write(Json& out, float value) { WriteFloat(out, value); }
void Write(Json& out, const std::string& value) { out = value; }

void Write(Json& out, const Vector2& value) {
    out = Json::array();
    // emplace_back adds a null element and returns it for WriteFloat to fill, so a component that
    // is not finite shows as null in its place.
    for (float v : {value.x, value.y}) WriteFloat(out.emplace_back(), v);
}

void Write(Json& out, const Vector3& value) {
    out = Json::array();
    for (float v : {value.x, value.y, value.z}) WriteFloat(out.emplace_back(), v);
}

void Write(Json& out, const Color& value) {
    out = Json::array();
    for (float v : {value.r, value.g, value.b, value.a}) WriteFloat(out.emplace_back(), v);
}

void Write(Json& out, const Ref<SceneObject>& value) { WriteObjectName(out, value.Get()); }
void Write(Json& out, const Sprite& value) { out = value.Text(); }

void Read(const Json& value, std::shared_ptr<const AudioClip>& out, FieldContext& context) {
    if (value.is_null()) {
        out.reset();
        return;
    }
    if (!value.is_string()) Expected("a sound name or null", value);
    try {
        out = context.LoadAudioClip(value.get<std::string>());
    } catch (const ContentError& error) {
        throw FieldError(error.what());
    }
}

void Write(Json& out, const std::shared_ptr<const AudioClip>& value) {
    out = value ? Json(value->Name()) : Json(nullptr);
}

void Read(const Json& value, MethodArg& out, FieldContext&) {
    if (value.is_null()) {
        out = std::monostate{};
    } else if (value.is_boolean()) {
        out = value.get<bool>();
    } else if (value.is_number_integer()) {
        int whole = 0;
        NoContext context;
        // Goes through the int overload for its range check, so 3000000000 is an error and does
        // not quietly become a float. That overload ignores the context, hence the empty one.
        Read(value, whole, context);
        out = whole;
    } else if (value.is_number()) {
        out = ReadFloat(value);
    } else if (value.is_string()) {
        out = value.get<std::string>();
    } else {
        Expected("null, a bool, a number or a string", value);
    }
}

void Write(Json& out, const MethodArg& value) {
    std::visit(
        [&out](const auto& argument) {
            using T = std::decay_t<decltype(argument)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out = nullptr;
            } else {
                // The type held picks the Write overload; monostate has none and is written as
                // null above.
                Write(out, argument);
            }
        },
        value);
}

void RequireObject(const Json& value) {
    if (!value.is_object()) Expected("an object", value);
}

// Null when the member is absent, and also when `value` is no object. The pointer leads into
// `value`, so it must not outlive it.
const Json* FindMember(const Json& value, const char* name) {
    const auto it = value.find(name);
    return it == value.end() ? nullptr : &*it;
}

// Anything in `out` that is not an object is discarded first. A new member starts as null, an
// existing one is returned with its content.
Json& MemberSlot(Json& out, const char* name) {
    if (!out.is_object()) out = Json::object();
    return out[name];
}

// Refuses misspelt members but does not require the listed ones to be present. With names x and y,
// a member z gives: unknown member "z" (members: x, y).
void RequireOnlyMembers(const Json& value, const std::vector<const char*>& names) {
    for (const auto& item : value.items()) {
        const std::string& key = item.key();
        if (std::none_of(names.begin(), names.end(), [&](const char* name) { return key == name; })) {
            std::string known;
            for (const char* name : names) known += (known.empty() ? "" : ", ") + std::string(name);
            throw FieldError("unknown member \"" + key + "\" (members: " + known + ")");
        }
    }
}

size_t RequireArray(const Json& value) {
    if (!value.is_array()) Expected("a list", value);
    return value.size();
}

// The index is not checked here, so it must be below the size RequireArray returned.
const Json& ArrayElement(const Json& value, size_t index) { return value[index]; }
// Called before the first AppendElement, it drops old content and makes a list without elements
// come out as [] and not as null.
void MakeEmptyArray(Json& out) { out = Json::array(); }
// Fill the returned element before appending another: growing the array can move its elements and
// leave the reference dangling.
Json& AppendElement(Json& out) { return out.emplace_back(); }

void ThrowMissingComponent(const SceneObject& object, const std::string& typeName) {
    throw FieldError("object '" + object.Name() + "' has no " + typeName);
}

void WriteObjectName(Json& out, const SceneObject* object) {
    out = object != nullptr ? Json(object->Name()) : Json(nullptr);
}

}  // namespace leapling::codec
