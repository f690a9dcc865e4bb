#pragma once

#include "engine/reflect/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace leapling {

class Engine;
class Prefab;
struct FieldInfo;

// Makes objects from prefabs and content values in three phases, so that no component is created before every
// field and reference of the whole batch is in place:
//   1. AddPrefab / AddObject make the objects and components, unbuilt, and queue their values;
//   2. ApplyValues writes the values (references resolve now, against prefab paths or map object ids);
//   3. Build activates the roots in order (OnCreate, OnEnable).
// Any error is a ContentError naming the file, the object and the field; Abandon then removes the batch.
class ObjectBuilder final : public FieldContext {
public:
    explicit ObjectBuilder(Engine& engine) : engine_(engine) {}

    SceneObject& AddPrefab(const Prefab& prefab, Transform* parent);
    // An object with no prefab (a Tiled object without a class, a tile layer).
    SceneObject& AddObject(std::string name, Transform* parent);

    // A content value for a field of an object made by this builder. `key` is "Component.field", a plain
    // "field" when one component has it, or either behind a child path ("Light/PointLight.color").
    void AddOverride(SceneObject& instance, const std::string& key, nlohmann::json value, const std::string& file,
                     const std::string& objectLabel);
    // Where an object placed by other content (a map) comes from, for the errors found in it later (also once the
    // game runs: see SceneObject::ContentProblem). Its place, turn and scale are checked with its values.
    void SetSource(SceneObject& object, const std::string& file, const std::string& label);
    // Tiled object ids, for object-reference properties ({"id": N}).
    void SetObjectIds(const std::unordered_map<int, SceneObject*>* ids) { objectIds_ = ids; }

    // Writes the values, then checks every made object's components (Component::CheckValues).
    void ApplyValues();
    void Build();
    void Abandon();

    // FieldContext
    SceneObject* ResolveObject(const nlohmann::json& reference) override;
    std::string TypeName(std::type_index type) const override;
    std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view name) override;

private:
    // Where a value was written is only spelled out for an error, so a value queues no strings of its own: they
    // belong to the prefab (its file) or to the builder (`labels_`).
    struct PendingValue {
        Component* component = nullptr;
        const FieldInfo* field = nullptr;  // nullptr: the component's enabled flag
        const nlohmann::json* value = nullptr;
        SceneObject* scope = nullptr;  // root of the prefab instance that path references start from
        std::string_view file;
        std::string_view objectLabel;
        std::string_view key;  // as written for an override; empty for a field of a component entry
    };

    struct Source {
        std::string file;
        std::string label;
        bool checkPlacement = false;  // placed by the content that named it, after its prefab was read
    };

    void CheckMadeObjects() const;
    std::string_view Keep(std::string text);
    static std::string FieldLabel(const PendingValue& pending);
    SceneObject& BuildNode(const nlohmann::json& node, const Prefab& prefab, Transform* parent, SceneObject* scope,
                           const std::string& path);
    void ReadNodeSettings(const nlohmann::json& node, SceneObject& object, const std::string& file,
                          const std::string& label, bool nested);
    void ReadComponents(const nlohmann::json& components, SceneObject& object, SceneObject& scope,
                        const std::string& file, const std::string& label);

    Engine& engine_;
    std::vector<SceneObject*> roots_;
    std::vector<Ref<SceneObject>> made_;
    std::unordered_map<const SceneObject*, Source> sources_;
    std::unordered_map<const Prefab*, std::shared_ptr<const ContentOrigin>> prefabOrigins_;
    std::vector<PendingValue> pending_;
    std::deque<nlohmann::json> ownedValues_;
    std::deque<std::string> labels_;
    const std::unordered_map<int, SceneObject*>* objectIds_ = nullptr;
    const PendingValue* current_ = nullptr;
};

}  // namespace leapling
