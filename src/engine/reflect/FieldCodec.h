#pragma once

// Conversion between designer values in content files (JSON, also what Tiled properties become) and the C++
// fields of components. Declared over nlohmann's forward header so that only the parsing .cpp files pay for the
// full library.

#include "engine/content/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace leapling {

class AudioClip;

// A field value that does not fit its field. The loader adds the file, object and field to the message.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the codecs need from whoever is loading: object references resolve against the scene or prefab being
// built, component types are named through the registry.
class FieldContext {
public:
    virtual SceneObject* ResolveObject(const nlohmann::json& reference) = 0;
    virtual std::string TypeName(std::type_index type) const = 0;
    // A sound clip by its content name; contexts that load no content refuse it with a FieldError.
    virtual std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view name);

protected:
    ~FieldContext() = default;
};

// Enum fields read and write as names. An enum takes part by specialising this with its names in value order:
//     template <> struct EnumNames<BodyType> { static constexpr std::array<std::string_view, 3> names{...}; };
template <class E>
struct EnumNames;

namespace codec {

using Json = nlohmann::json;

void Read(const Json& value, bool& out, FieldContext& context);
void Read(const Json& value, int& out, FieldContext& context);
void Read(const Json& value, float& out, FieldContext& context);
void Read(const Json& value, std::string& out, FieldContext& context);
void Read(const Json& value, Vector2& out, FieldContext& context);
void Read(const Json& value, Vector3& out, FieldContext& context);
void Read(const Json& value, Color& out, FieldContext& context);
void Read(const Json& value, Ref<SceneObject>& out, FieldContext& context);
// A sprite is its text, "folder/name" or "folder/name#frame"; an empty string is no sprite.
void Read(const Json& value, Sprite& out, FieldContext& context);

void Write(Json& out, bool value);
void Write(Json& out, int value);
void Write(Json& out, float value);
void Write(Json& out, const std::string& value);
void Write(Json& out, const Vector2& value);
void Write(Json& out, const Vector3& value);
void Write(Json& out, const Color& value);
void Write(Json& out, const Ref<SceneObject>& value);
void Write(Json& out, const Sprite& value);

// A sound clip by name ("Jump"), or null for none.
void Read(const Json& value, std::shared_ptr<const AudioClip>& out, FieldContext& context);
void Write(Json& out, const std::shared_ptr<const AudioClip>& value);
// A method's argument in content: null, a bool, a number or a string.
void Read(const Json& value, MethodArg& out, FieldContext& context);
void Write(Json& out, const MethodArg& value);

// Records: small designer structs read from JSON objects, member by member. A record type lists its members in
//     template <class Fields> static void Reflect(Fields& fields) { fields.Field("name", &Record::name); }
template <class R>
class RecordReader;
template <class R>
concept Record = requires(RecordReader<R>& reader) {
    R::Reflect(reader);
};
template <Record R>
void Read(const Json& value, R& out, FieldContext& context);
template <Record R>
void Write(Json& out, const R& value);

// A FieldError unless the number (each axis of a vector) lies within the range: "must be from 1 to 1000, got 0.05".
void CheckRange(int value, const FieldRange& range);
void CheckRange(float value, const FieldRange& range);
void CheckRange(const Vector2& value, const FieldRange& range);
void CheckRange(const Vector3& value, const FieldRange& range);
// The same for a value an animation key holds; values that are not numbers or vectors pass.
void CheckAnimatedRange(const AnimatedValue& value, const FieldRange& range);
template <class T>
concept Ranged =
    std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>;

// A JSON whole number that fits an int (huge ones must not wrap into small ones).
bool IsInt(const Json& value);

// Object access for the record codecs below, kept out of line.
void RequireObject(const Json& value);
const Json* FindMember(const Json& value, const char* name);
Json& MemberSlot(Json& out, const char* name);
// Fails on a key that is none of `names`, so a misspelt member is an error rather than a silent default.
void RequireOnlyMembers(const Json& value, const std::vector<const char*>& names);

// Array access for the list codecs below, kept out of line.
size_t RequireArray(const Json& value);
const Json& ArrayElement(const Json& value, size_t index);
void MakeEmptyArray(Json& out);
Json& AppendElement(Json& out);
[[noreturn]] void ThrowMissingComponent(const SceneObject& object, const std::string& typeName);
void WriteObjectName(Json& out, const SceneObject* object);

// A reference to a component: content names the object, the field gets that object's first component of T.
template <class T>
void Read(const Json& value, Ref<T>& out, FieldContext& context) {
    Ref<SceneObject> object;
    Read(value, object, context);
    out = nullptr;
    if (!object) return;
    T* component = object->GetComponent<T>();
    if (component == nullptr) ThrowMissingComponent(*object, context.TypeName(typeid(T)));
    out = component;
}

template <class T>
void Write(Json& out, const Ref<T>& value) {
    T* component = value.Get();
    WriteObjectName(out, component != nullptr ? &component->GetObject() : nullptr);
}

template <class T>
void Read(const Json& value, std::vector<T>& out, FieldContext& context) {
    const size_t count = RequireArray(value);
    std::vector<T> items(count);
    for (size_t i = 0; i < count; ++i) Read(ArrayElement(value, i), items[i], context);
    out = std::move(items);
}

template <class T>
void Write(Json& out, const std::vector<T>& values) {
    MakeEmptyArray(out);
    for (const T& item : values) Write(AppendElement(out), item);
}

template <class E>
requires std::is_enum_v<E>
void Read(const Json& value, E& out, FieldContext& context) {
    std::string name;
    Read(value, name, context);
    const auto& names = EnumNames<E>::names;
    std::string choices;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            out = static_cast<E>(i);
            return;
        }
        choices += (i == 0 ? "\"" : ", \"") + std::string(names[i]) + "\"";
    }
    throw FieldError("expected one of " + choices + ", got \"" + name + "\"");
}

template <class E>
requires std::is_enum_v<E>
void Write(Json& out, E value) { Write(out, std::string(EnumNames<E>::names.at(static_cast<size_t>(value)))); }

template <class R>
class RecordReader {
public:
    RecordReader(const Json& value, R& record, FieldContext& context)
        : value_(value), record_(record), context_(context) {}

    template <class T>
    RecordReader& Field(const char* name, T R::*member) {
        names_.push_back(name);
        if (const Json* item = FindMember(value_, name)) {
            try {
                Read(*item, record_.*member, context_);
            } catch (const FieldError& error) {
                throw FieldError(std::string(name) + ": " + error.what());
            }
        }
        return *this;
    }
    const std::vector<const char*>& Names() const { return names_; }

private:
    const Json& value_;
    R& record_;
    FieldContext& context_;
    std::vector<const char*> names_;
};

template <class R>
class RecordWriter {
public:
    RecordWriter(Json& out, const R& record) : out_(out), record_(record) {}

    template <class T>
    RecordWriter& Field(const char* name, T R::*member) {
        Write(MemberSlot(out_, name), record_.*member);
        return *this;
    }

private:
    Json& out_;
    const R& record_;
};

template <Record R>
void Read(const Json& value, R& out, FieldContext& context) {
    RequireObject(value);
    R record;
    RecordReader<R> reader(value, record, context);
    R::Reflect(reader);
    RequireOnlyMembers(value, reader.Names());
    out = std::move(record);
}

template <Record R>
void Write(Json& out, const R& value) {
    RecordWriter<R> writer(out, value);
    R::Reflect(writer);
}

}  // namespace codec
}  // namespace leapling
