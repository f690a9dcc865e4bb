/*
 * Builds the text of a Tiled project in which each prefab, apart from the bootstrap ones, is a
 * class with its designer fields as members. Write collects the prefab files, ClassOf starts one
 * class, and AddObjectMembers walks the prefab's components and children. AddMembers then picks a
 * Tiled type for each field from the component's default and fills in the prefab's value where
 * there is one. Member names follow the form the map loader takes as custom properties, including
 * "name[i]" for the parts of a vector.
 */
#include "engine/content/TiledProject.h"

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

namespace leapling {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr int kColorKind = 3;  // Color's place in AnimatedValue

Json Member(const std::string& name, const char* type, Json value) {
    return Json{{"name", name}, {"type", type}, {"value", std::move(value)}};
}

// "#AARRGGBB", as Tiled writes colours.
std::string ColorText(const Json& rgba) {
    std::array<int, 4> bytes{};
    for (size_t i = 0; i < 4 && i < rgba.size(); ++i) {
        // Clamped before scaling so that each channel fits two hex digits. The input is in red,
        // green, blue, alpha order and the alpha is written first: [1, 0.5, 0, 1] gives
        // "#ffff8000".
        bytes[i] = static_cast<int>(std::lround(std::clamp(rgba[i].get<double>(), 0.0, 1.0) * 255.0));
    }
    // Room for the hash sign, eight digits and the terminating zero.
    std::array<char, 10> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x%02x", bytes[3], bytes[0], bytes[1], bytes[2]);
    return text.data();
}

// An empty array counts as false, so it is never taken for a colour or a vector.
bool AllNumbers(const Json& value) {
    return value.is_array() && !value.empty() &&
        std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_number(); });
}

// The members one field gives: its kind from the component's own default, its value from the prefab when it sets
// one.
void AddMembers(Json& members, const std::string& name, const FieldInfo& field, const Json& fallback,
                const Json* prefabValue) {
    const Json& value = prefabValue != nullptr ? *prefabValue : fallback;
    // The default decides the type, so a float field whose prefab value is written as 2 stays a
    // float. Only when the default is null does the prefab's value decide.
    const Json& kind = fallback.is_null() && prefabValue != nullptr ? *prefabValue : fallback;
    // Tested first because a colour is also an array of numbers. Below, whole numbers are tested
    // before numbers in general, since they count as both. A prefab value of the wrong type gives
    // way to false, 0 or empty text.
    if (field.animatedKind == kColorKind && AllNumbers(value)) {
        members.push_back(Member(name, "color", ColorText(value)));
    } else if (kind.is_boolean()) {
        members.push_back(Member(name, "bool", value.is_boolean() ? value : Json(false)));
    } else if (kind.is_number_integer()) {
        members.push_back(Member(name, "int", value.is_number() ? Json(value.get<int>()) : Json(0)));
    } else if (kind.is_number()) {
        members.push_back(Member(name, "float", value.is_number() ? Json(value.get<double>()) : Json(0.0)));
    } else if (kind.is_string()) {
        members.push_back(Member(name, "string", value.is_string() ? value : Json("")));
    } else if (kind.is_null()) {
        // A reference no one has set: Tiled's object picker.
        members.push_back(Member(name, "object", 0));
    } else if (AllNumbers(kind) && kind.size() <= 3) {
        // Vectors of up to three numbers become one float member per axis: size [2, 1] gives
        // "size[0]" and "size[1]", which ReadProperties in the map loader gathers back into an
        // array. An axis the prefab leaves out takes the default. Longer arrays and other shapes
        // add no member.
        for (size_t i = 0; i < kind.size(); ++i) {
            const Json& axis = AllNumbers(value) && i < value.size() ? value[i] : kind[i];
            members.push_back(Member(name + "[" + std::to_string(i) + "]", "float", axis.get<double>()));
        }
    }
}

// The members of one prefab object's components, and of its children's as "Child/Component.field".
void AddObjectMembers(Json& members, const TypeRegistry& types, const Json& object, const std::string& prefix,
                      const fs::path& file) {
    if (object.contains("components")) {
        for (const Json& entry : object["components"]) {
            const std::string typeName = entry.value("type", "");
            const TypeInfo* type = types.Find(typeName);
            if (type == nullptr) throw ContentError(file.generic_string() + ": unknown component \"" + typeName + "\"");
            // A throwaway instance is created only so that its fields can be written out as the
            // defaults.
            const std::unique_ptr<Component> defaults = type->create();
            const Json* fields = entry.contains("fields") ? &entry["fields"] : nullptr;
            for (const FieldInfo& field : type->fields) {
                if (!field.designer) continue;
                Json fallback;
                field.write(*defaults, fallback);
                // Null means the prefab does not set the field, which AddMembers treats
                // differently from a field set to JSON null.
                const Json* prefabValue =
                    fields != nullptr && fields->contains(field.name) ? &(*fields)[field.name] : nullptr;
                AddMembers(members, prefix + typeName + "." + field.name, field, fallback, prefabValue);
            }
        }
    }
    if (!object.contains("children")) return;
    for (const Json& child : object["children"]) {
        // The prefix grows with the depth: a child "Door" with its own child "Lock" gives names
        // such as "Door/Lock/BoxCollider2D.isTrigger".
        AddObjectMembers(members, types, child, prefix + child.value("name", "") + "/", file);
    }
}

Json ClassOf(const TypeRegistry& types, const std::string& className, const Json& prefab, const fs::path& file) {
    Json members = Json::array();
    AddObjectMembers(members, types, prefab, "", file);
    return Json{{"name", className}, {"type", "class"}, {"members", std::move(members)}};
}

}  // namespace

std::string TiledProject::Write(const TypeRegistry& types, const fs::path& prefabFolder,
                                const std::vector<std::string>& bootstrapPrefabs) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(prefabFolder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory iteration has no fixed order, so sorting keeps the output and the ids the same
    // from run to run for the same files.
    std::sort(files.begin(), files.end());
    Json propertyTypes = Json::array();
    int id = 0;
    for (const fs::path& file : files) {
        // The path below the prefab folder without its extension, with forward slashes on every
        // platform: enemies/bat.json becomes "enemies/bat".
        const std::string className = fs::relative(file, prefabFolder).replace_extension().generic_string();
        if (std::find(bootstrapPrefabs.begin(), bootstrapPrefabs.end(), className) != bootstrapPrefabs.end()) continue;
        Json type = ClassOf(types, className, Json::parse(ReadTextFile(file)), file);
        // Numbered from 1 after the bootstrap prefabs are skipped, so the ids have no gaps; a
        // prefab added in the middle shifts the ids after it.
        type["id"] = ++id;
        propertyTypes.push_back(std::move(type));
    }
    const Json project = {{"automappingRulesFile", ""},     {"commands", Json::array()},
                          {"extensionsPath", "extensions"}, {"folders", Json::array({"scenes"})},
                          {"objectTypesFile", ""},          {"propertyTypes", std::move(propertyTypes)}};
    return project.dump(4) + "\n";
}

}  // namespace leapling
