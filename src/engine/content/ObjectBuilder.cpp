/*
 * Turns prefab JSON and map values into objects whose components are filled in before they are
 * built. Walking a prefab writes names, tags and transforms at once, but queues component values
 * in pending_, because a reference may name an object that the walk has not reached yet.
 * ApplyValues() then writes the queue in order, so a later entry for the same field wins, and
 * checks the result before Build() starts the roots. Queue entries only point at their JSON and
 * labels, so the prefabs, ownedValues_ and labels_ must stay in place until the queue is cleared.
 */
#include "engine/content/ObjectBuilder.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonFile.h"
#include "engine/content/JsonReader.h"
#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsLimits.h"

#include <cmath>

namespace leapling {
namespace {

using Json = nlohmann::json;

// Two numbers keep the z of `fallback`: [3, 4] with a fallback z of 2 gives (3, 4, 2). The shape
// and every element are tested before the first get<float>(), so a wrong type is reported as a
// ContentError with its file and key, not as an exception of the JSON library.
Vector3 ReadVector(const Json& value, const Vector3& fallback, const std::string& file, const std::string& label,
                   const std::string& key) {
    const bool numbers = value.is_array() && (value.size() == 2 || value.size() == 3) &&
        std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); });
    if (!numbers) throw ContentError(file, label, key, "expected [x, y] or [x, y, z], got " + DescribeJson(value));
    return {value[0].get<float>(), value[1].get<float>(), value.size() == 3 ? value[2].get<float>() : fallback.z};
}

// Throws when the physics could not take the object's place, turn or scale: Box2D aborts on such numbers.
void CheckPlacement(const Transform& transform, const std::string& file, const std::string& label) {
    const Vector3 position = transform.LocalPosition();
    std::string problem = PhysicsLimits::Check(position.XY(), PhysicsLimits::kMaxLength);
    // The physics check above sees only x and y, so z needs its own test.
    if (problem.empty() && !std::isfinite(position.z)) problem = "z must be a number";
    if (!problem.empty()) throw ContentError(file, label, "position", problem);
    const Vector3 scale = transform.LocalScale();
    // The range is symmetrical around zero, so a negative scale within the limit is accepted.
    for (const float axis : {scale.x, scale.y, scale.z}) {
        problem = PhysicsLimits::Check(axis, -PhysicsLimits::kMaxScale, PhysicsLimits::kMaxScale);
        if (!problem.empty()) throw ContentError(file, label, "scale", problem);
    }
    const Quaternion rotation = transform.LocalRotation();
    // One infinite or NaN part makes the sum infinite or NaN, so a single test covers all four.
    if (!std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) {
        throw ContentError(file, label, "rotation", "must be an angle within the range of a float");
    }
}

// The name a node gives itself, or `fallback`; a name that is not a string is reported with the node's settings.
std::string NodeName(const Json& node, const std::string& fallback) {
    if (!node.is_object()) return fallback;
    const auto it = node.find("name");
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

// Until SetSource() is called, errors name this object by its own name and no file. Only an object
// without a parent is listed as a root, because Build() starts from the roots.
SceneObject& ObjectBuilder::AddObject(std::string name, Transform* parent) {
    SceneObject& object = engine_.GetWorld().CreateUnbuiltObject(std::move(name), parent);
    made_.push_back(&object);
    sources_[&object] = {"", object.Name()};
    if (parent == nullptr) roots_.push_back(&object);
    return object;
}

// Keeps two places: the file the object was made from, still in `source` at this point, and the
// content that placed it. The origin must therefore be made before `source` is overwritten. The
// final true makes CheckMadeObjects() test the placement, since the placing content may move the
// object after its prefab was read.
void ObjectBuilder::SetSource(SceneObject& object, const std::string& file, const std::string& label) {
    Source& source = sources_[&object];
    object.SetOrigin(std::make_shared<const ContentOrigin>(ContentOrigin{source.file, file, label}));
    source = {file, label, true};
}

SceneObject& ObjectBuilder::AddPrefab(const Prefab& prefab, Transform* parent) {
    const bool isRoot = parent == nullptr;
    const Json& node = prefab.Root();
    const std::string label = NodeName(node, prefab.Name());
    // A null scope makes the new root the start of its own path references.
    SceneObject& root = BuildNode(node, prefab, parent, nullptr, label);
    if (isRoot) roots_.push_back(&root);
    // Instances of one prefab share where they come from until a map places one.
    std::shared_ptr<const ContentOrigin>& origin = prefabOrigins_[&prefab];
    if (!origin) origin = std::make_shared<const ContentOrigin>(ContentOrigin{prefab.File(), "", ""});
    root.SetOrigin(origin);
    return root;
}

// Builds one node and, by recursion, everything below it. `scope` is the root of the prefab
// instance the node belongs to, null when the node starts an instance. `path` only serves error
// labels and grows on the way down: a child "Bulb" of "Lamp" is "Lamp/Bulb", and a child without a
// usable name is "Lamp/?".
SceneObject& ObjectBuilder::BuildNode(const Json& node, const Prefab& prefab, Transform* parent, SceneObject* scope,
                                      const std::string& path) {
    const std::string& file = prefab.File();
    const JsonReader reader(file);
    reader.ExpectObject(node, path, "");

    // A child that is an instance of another prefab: that prefab's tree, then this node's settings and overrides.
    if (node.contains("prefab")) {
        const std::string name = reader.RequireString(node, "prefab", path);
        const Prefab* nested = nullptr;
        try {
            nested = &engine_.GetContent().GetPrefab(name);
        } catch (const ContentError& error) {
            // Wrapped again so that the error names the file and node that asked for the prefab,
            // with the inner error as its text.
            throw ContentError(file, path, "prefab", error.what());
        }
        // The nested tree comes first so that this node can overrule it: ReadNodeSettings() writes
        // over the transform and name just set, and the overrides join the queue behind the nested
        // prefab's own values. The null scope keeps references inside the nested prefab relative
        // to its own root.
        SceneObject& instance = BuildNode(nested->Root(), *nested, parent, nullptr, path);
        ReadNodeSettings(node, instance, file, path, true);
        if (const auto it = node.find("overrides"); it != node.end()) {
            reader.ExpectObject(*it, path, "overrides");
            // The overrides are written in this prefab, so their references start at this prefab's root.
            SceneObject& referenceRoot = scope != nullptr ? *scope : instance;
            for (const auto& [key, value] : it->items()) {
                AddOverride(instance, key, value, file, path);
                // AddOverride() queues exactly one entry, with `instance` as its scope, so back()
                // is the entry to correct.
                pending_.back().scope = &referenceRoot;
            }
        }
        return instance;
    }

    SceneObject& object = engine_.GetWorld().CreateUnbuiltObject(NodeName(node, prefab.Name()), parent);
    made_.push_back(&object);
    sources_[&object] = {file, path};
    SceneObject& instanceRoot = scope != nullptr ? *scope : object;
    ReadNodeSettings(node, object, file, path, false);
    ReadComponents(reader.Array(node, "components", path), object, instanceRoot, file, path);
    for (const Json& child : reader.Array(node, "children", path)) {
        BuildNode(child, prefab, &object.GetTransform(), &instanceRoot, path + "/" + NodeName(child, "?"));
    }
    return object;
}

// Writes only the keys that are present, so a nested instance keeps what its own prefab set for
// the others. `nested` selects the structural keys allowed: "prefab" and "overrides" for an
// instance, "components" and "children" for a plain node. Any other key is an error, which also
// catches misspelt ones.
void ObjectBuilder::ReadNodeSettings(const Json& node, SceneObject& object, const std::string& file,
                                     const std::string& label, bool nested) {
    const ProjectSettings& project = engine_.GetProject();
    const JsonReader reader(file);
    Transform& transform = object.GetTransform();
    for (const auto& [key, value] : node.items()) {
        if (key == "name") {
            object.SetName(reader.AsString(value, label, key));
        } else if (key == "tag") {
            if (!value.is_string() || !project.HasTag(value.get<std::string>())) {
                throw ContentError(file, label, key, DescribeJson(value) + " is not a tag of assets/project.json");
            }
            object.SetTag(value.get<std::string>());
        } else if (key == "layer") {
            // A name is looked up, an integer is taken as the index itself, and any other type
            // becomes -1, so the range test below refuses all bad values in one place.
            const int layer = value.is_string() ? project.LayerIndex(value.get<std::string>())
                : codec::IsInt(value)           ? value.get<int>()
                                                : -1;
            if (layer < 0 || layer >= ProjectSettings::kLayerCount) {
                throw ContentError(file, label, key, DescribeJson(value) + " is not a layer of assets/project.json");
            }
            object.SetLayer(layer);
        } else if (key == "active") {
            object.SetActive(reader.AsBool(value, label, key));
        } else if (key == "position") {
            // The present z is the fallback: an instance placed at [3, 4] over a prefab root at z
            // 2 ends at (3, 4, 2).
            transform.SetLocalPosition(ReadVector(value, transform.LocalPosition(), file, label, key));
        } else if (key == "rotation") {
            if (value.is_number()) {
                // A single number is a turn about the z axis.
                transform.SetLocalEulerAngles({0, 0, value.get<float>()});
            } else {
                transform.SetLocalEulerAngles(ReadVector(value, {}, file, label, key));
            }
        } else if (key == "scale") {
            // A single number scales x and y but not z: 2 gives (2, 2, 1), and [2, 3] gives (2, 3,
            // 1).
            transform.SetLocalScale(value.is_number() ? Vector3{value.get<float>(), value.get<float>(), 1}
                                                      : ReadVector(value, {1, 1, 1}, file, label, key));
        } else if (nested ? (key != "prefab" && key != "overrides") : (key != "components" && key != "children")) {
            throw ContentError(file, label, key, "unknown key");
        }
    }
    // Checked after the loop, when all keys have been written.
    CheckPlacement(transform, file, label);
}

void ObjectBuilder::ReadComponents(const Json& components, SceneObject& object, SceneObject& scope,
                                   const std::string& file, const std::string& label) {
    // The label is stored once per object and shared by all its queued values; an object without
    // components stores none.
    const std::string_view where = components.empty() ? std::string_view() : Keep(label);
    for (const Json& entry : components) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            throw ContentError(file, label, "components", "each component needs a \"type\" name");
        }
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = engine_.GetTypes().Find(typeName);
        if (type == nullptr) throw ContentError(file, label, typeName, "unknown component type");
        // The component exists from here on with its code defaults, so an override can find it by
        // type or field before any value is written.
        Component& component = object.AddComponent(*type);
        for (const auto& [key, value] : entry.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                // A null field stands for the enabled flag. The entry points at the JSON inside
                // the prefab and at the prefab's file name, so the prefab must outlive
                // ApplyValues().
                pending_.push_back({&component, nullptr, &value, &scope, file, where, {}});
            } else if (key == "fields") {
                if (!value.is_object()) throw ContentError(file, label, typeName, "\"fields\" must be an object");
                for (const auto& [fieldName, fieldValue] : value.items()) {
                    const FieldInfo* field = type->FindField(fieldName);
                    if (field == nullptr) throw ContentError(file, label, typeName + "." + fieldName, "unknown field");
                    if (!field->designer) {
                        throw ContentError(file, label, typeName + "." + fieldName,
                                           "is set by the game, not by content");
                    }
                    pending_.push_back({&component, field, &fieldValue, &scope, file, where, {}});
                }
            } else {
                throw ContentError(file, label, typeName + "." + key,
                                   "unknown key (component entries have \"type\", \"enabled\" and \"fields\")");
            }
        }
    }
}

// Finds the component and field that `key` means and queues the value. The child path ends at the
// last slash: "Arm/Hand/Grip.force" is split into the path "Arm/Hand" and the member "Grip.force",
// while "speed" has no path and stays on the instance. The components must already exist, so this
// comes after the object's prefab has been built.
void ObjectBuilder::AddOverride(SceneObject& instance, const std::string& key, Json value, const std::string& file,
                                const std::string& objectLabel) {
    const size_t slash = key.rfind('/');
    const std::string path = slash == std::string::npos ? std::string() : key.substr(0, slash);
    const std::string member = slash == std::string::npos ? key : key.substr(slash + 1);
    SceneObject* target = &instance;
    if (!path.empty()) {
        Transform* found = instance.GetTransform().Find(path);
        if (found == nullptr) throw ContentError(file, objectLabel, key, "no child object '" + path + "'");
        target = &found->Owner();
    }

    Component* component = nullptr;
    const FieldInfo* field = nullptr;
    const size_t dot = member.find('.');
    if (dot != std::string::npos) {
        const std::string typeName = member.substr(0, dot);
        const std::string fieldName = member.substr(dot + 1);
        // With a type name given, the first component of that type is taken.
        for (const auto& candidate : target->Components()) {
            if (candidate->Type().name == typeName) {
                component = candidate.get();
                break;
            }
        }
        if (component == nullptr) throw ContentError(file, objectLabel, key, "the object has no " + typeName);
        // `field` stays null for "enabled", which queues the flag. A key without a type name ends
        // with a real field, so the flag can only be reached in the dotted form.
        if (fieldName != "enabled") {
            field = component->Type().FindField(fieldName);
            if (field == nullptr) throw ContentError(file, objectLabel, key, "unknown field");
        }
    } else {
        // The search goes on after a match, because a second component with the same field makes
        // the plain name ambiguous. The error then spells out both dotted forms to choose from.
        for (const auto& candidate : target->Components()) {
            const FieldInfo* match = candidate->Type().FindField(member);
            if (match == nullptr) continue;
            if (component != nullptr) {
                const std::string& first = component->Type().name;
                const std::string& second = candidate->Type().name;
                throw ContentError(file, objectLabel, key,
                                   "both " + first + " and " + second + " have this field; write " + first + "." +
                                       member + " or " + second + "." + member);
            }
            component = candidate.get();
            field = match;
        }
        if (component == nullptr) throw ContentError(file, objectLabel, key, "no component has this field");
    }
    if (field != nullptr && !field->designer) {
        throw ContentError(file, objectLabel, key, "is set by the game, not by content");
    }
    // The caller's value and strings may be gone before ApplyValues(), so the builder takes them
    // over. Adding at the end of a deque leaves its elements where they are, so pointers queued
    // earlier stay valid; a growing vector would move them.
    ownedValues_.push_back(std::move(value));
    pending_.push_back({component, field, &ownedValues_.back(), &instance, Keep(file), Keep(objectLabel), Keep(key)});
}

// The view points into the stored string, so it is valid until labels_ is cleared. Short strings
// hold their characters inside the string object, which is why the container must not move its
// elements.
std::string_view ObjectBuilder::Keep(std::string text) { return labels_.emplace_back(std::move(text)); }

std::string ObjectBuilder::FieldLabel(const PendingValue& pending) {
    if (!pending.key.empty()) return std::string(pending.key);
    return pending.component->Type().name + "." + (pending.field != nullptr ? pending.field->name : "enabled");
}

// Runs once the whole batch has been made, so a reference can reach an object that was added after
// the one holding it. When a value fails, the queue is left as it is and Abandon() clears it.
void ObjectBuilder::ApplyValues() {
    for (const PendingValue& pending : pending_) {
        // The field readers call back into ResolveObject(), which takes the scope of its paths
        // from current_.
        current_ = &pending;
        try {
            if (pending.field == nullptr) {
                bool enabled = true;
                codec::Read(*pending.value, enabled, *this);
                pending.component->SetEnabled(enabled);
            } else {
                pending.field->read(*pending.component, *pending.value, *this);
            }
        } catch (const FieldError& error) {
            // A FieldError knows only what is wrong with the value; the entry adds the file,
            // object and field.
            current_ = nullptr;
            throw ContentError(std::string(pending.file), std::string(pending.objectLabel), FieldLabel(pending),
                               error.what());
        }
    }
    current_ = nullptr;
    // Must come before the queue is cleared, since the check searches it for the content that
    // wrote a bad value. The labels go last because the entries hold views into them.
    CheckMadeObjects();
    pending_.clear();
    labels_.clear();
}

// Looks at the finished values, after all overrides, so a prefab value that was bad but has been
// overruled is not reported.
void ObjectBuilder::CheckMadeObjects() const {
    for (const Ref<SceneObject>& object : made_) {
        if (!object) continue;
        const auto found = sources_.find(object.Get());
        const Source source = found != sources_.end() ? found->second : Source{"", object->Name()};
        // Objects placed only by their prefab had this check in ReadNodeSettings().
        if (source.checkPlacement) CheckPlacement(object->GetTransform(), source.file, source.label);
        for (const auto& component : object->Components()) {
            const ValueProblem problem = component->CheckValues();
            if (problem.field.empty()) continue;
            // The content that wrote the value last is where to mend it; a value nobody wrote is the code's
            // default, left as it is by the prefab or the map that placed the object.
            const std::string field = component->Type().name + "." + problem.field;
            // Searched from the back, so the first hit is the write that took effect.
            for (auto pending = pending_.rbegin(); pending != pending_.rend(); ++pending) {
                if (pending->component != component.get() || pending->field == nullptr ||
                    pending->field->name != problem.field) {
                    continue;
                }
                // Written as "Child/Component.field" for a child, the path stays in the name.
                const size_t slash = pending->key.rfind('/');
                // For the key "Arm/Hand/Grip.force" the path is "Arm/Hand/", and the component and
                // field are added again from the problem found. A plain "speed" is thus reported
                // with its component, as in "Mover.speed".
                const std::string path(slash == std::string_view::npos ? "" : pending->key.substr(0, slash + 1));
                throw ContentError(std::string(pending->file), std::string(pending->objectLabel), path + field,
                                   problem.problem);
            }
            throw object->ContentProblem(field, problem.problem);
        }
    }
}

void ObjectBuilder::Build() {
    // Follows the order in which the roots were added and passes over those already destroyed.
    for (SceneObject* root : roots_) {
        if (!root->IsDestroyed()) engine_.GetWorld().Build(*root);
    }
    roots_.clear();
    made_.clear();
    sources_.clear();
}

// Destroys what the batch made, whichever phase it had reached. Each Ref is tested first, since an
// object may already be gone when its turn comes.
void ObjectBuilder::Abandon() {
    for (const Ref<SceneObject>& object : made_) {
        if (object) engine_.GetWorld().Destroy(*object);
    }
    roots_.clear();
    made_.clear();
    sources_.clear();
    pending_.clear();
    labels_.clear();
}

// Works only while ApplyValues() is writing a value, because the scope comes from current_. Null
// and id 0 both mean no object; a path or id that is not found is an error, never a silent null.
// The size test refuses a reference with extra keys.
SceneObject* ObjectBuilder::ResolveObject(const Json& reference) {
    if (reference.is_null()) return nullptr;
    if (reference.is_object() && reference.size() == 1 && reference.contains("ref") && reference["ref"].is_string()) {
        const std::string path = reference["ref"].get<std::string>();
        SceneObject& scope = *current_->scope;
        // An empty path or "." is the instance root itself.
        if (path.empty() || path == ".") return &scope;
        Transform* found = scope.GetTransform().Find(path);
        if (found == nullptr) throw FieldError("no object at path '" + path + "' under " + scope.Name());
        return &found->Owner();
    }
    if (reference.is_object() && reference.size() == 1 && reference.contains("id") && codec::IsInt(reference["id"])) {
        const int id = reference["id"].get<int>();
        if (id == 0) return nullptr;
        // Without a map's id table, every id other than 0 is reported as not found.
        if (objectIds_ != nullptr) {
            if (const auto found = objectIds_->find(id); found != objectIds_->end()) return found->second;
        }
        throw FieldError("refers to object id " + std::to_string(id) + ", which is not in the map");
    }
    throw FieldError("expected an object reference ({\"ref\": \"Child/Path\"}, a Tiled object or null), got " +
                     DescribeJson(reference));
}

std::string ObjectBuilder::TypeName(std::type_index type) const {
    // A type that is not registered falls back to the name the compiler gives it, which differs
    // between platforms.
    const TypeInfo* info = engine_.GetTypes().Find(type);
    return info != nullptr ? info->name : type.name();
}

std::shared_ptr<const AudioClip> ObjectBuilder::LoadAudioClip(std::string_view name) {
    return engine_.GetAudio().GetClip(name);
}

}  // namespace leapling
