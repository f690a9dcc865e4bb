#pragma once

#include "engine/content/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace leapling {

class Component;
class FieldContext;
class SceneObject;

// The argument of a method called by name (messages, animation events, button bindings).
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>>;

// A value an animation track writes into a field. Sprites are held from key to key.
using AnimatedValue = std::variant<float, int, bool, Color, Vector2, Vector3, Sprite>;

// The numbers a designer field takes, declared with its registration: content outside them (for a vector field, on
// any axis) stops the load, so a number that sizes a picture, a buffer or a loop never reaches the code.
struct FieldRange {
    double min = 0.0;
    double max = 0.0;
};

struct FieldInfo {
    std::string name;
    // Designer fields are set by content; state fields are managed by code and only reported.
    bool designer = true;
    std::optional<FieldRange> range;
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
    std::function<void(const Component&, nlohmann::json&)> write;
    // For fields of a type in AnimatedValue: which alternative, and a direct setter for animation tracks.
    int animatedKind = -1;
    std::function<void(Component&, const AnimatedValue&)> animate;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&, const MethodArg&)> invoke;
};

// The reflection table of one component type: how to make one, its fields and its methods by name.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Which of the per-step calls the type has its own code for: the world leaves it out of the other passes.
    bool hasPhysicsStep = true;
    bool hasFrame = true;
    bool hasLateFrame = true;
    // One per game (the player, the hub, the camera, the long-lived managers): an object spawned at run time that
    // would start a second one is refused.
    bool singleInstance = false;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

}  // namespace leapling
