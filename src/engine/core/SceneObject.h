#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace leapling {

class Component;
class ContentError;
class Engine;
class World;

// Where content made an object: the prefab it is an instance of, and the map entry that placed it. Kept on the
// objects a load or a spawn makes at the top, so a problem found once the game runs names its file.
struct ContentOrigin {
    std::string prefabFile;   // empty for an object with no prefab (a tile layer, a plain map object)
    std::string placedFile;   // the map, when a map placed it
    std::string placedLabel;  // the map's name for it: "'Goal' #12"
};

// An object of a scene: name, tag, layer, active flag, transform, and its components. Objects are made and
// destroyed through the World, which owns them.
class SceneObject : public Lifetime {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }
    // Destroys the object and everything under it now (see World::Destroy).
    void Destroy();

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return world_; }
    Engine& GetEngine() const;

    // Keeps the object (its root, with everything under it) when another scene is loaded.
    void KeepAcrossLoads();
    bool IsKeptAcrossLoads() const;

    // Adds a registered component. It is created (OnCreate, OnEnable) at once when the object is active.
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(typeid(T)));
    }
    Component& AddComponent(std::type_index type);
    Component& AddComponent(const TypeInfo& type);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Look-ups skip destroyed components. The children and parent searches include this object and, unless
    // includeInactive, only look at objects active in the hierarchy.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Every match on this object and under it, in hierarchy order: an object's own components, then each
    // child's subtree in turn.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    void SetOrigin(std::shared_ptr<const ContentOrigin> origin) { origin_ = std::move(origin); }
    // A content error about this object for a problem found after its load (a component it needs, a value it cannot
    // work with), naming where it came from: for a problem of a field, the map that placed the object (with its
    // prefab), else the prefab (with the map's entry). Objects under a placed one are named by their path below it.
    ContentError ContentProblem(const std::string& field, const std::string& problem) const;

    // Calls the method registered under this name on every component that has one; returns how many did.
    int SendMessage(std::string_view method, const MethodArg& arg = {});

private:
    friend class World;
    friend class Transform;

    void OnParentChanged();
    template <class T>
    void CollectComponentsInChildren(bool includeInactive, std::vector<T*>& matches) const;

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the World once the object is built
    bool built_ = false;
    bool destroyed_ = false;
    bool keptAcrossLoads_ = false;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const ContentOrigin> origin_;
};

}  // namespace leapling

#include "engine/core/Component.h"

namespace leapling {

namespace detail {

// A component of a final type is one exactly when its dynamic type is that type, which is cheaper to test than a
// full dynamic_cast through the class tree.
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T>) {
        return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

}  // namespace detail

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (T* match = detail::ComponentAs<T>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> matches;
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (T* match = detail::ComponentAs<T>(component.get())) matches.push_back(match);
    }
    return matches;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const Transform* child : transform_.Children()) {
        if (T* found = child->Owner().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> matches;
    CollectComponentsInChildren(includeInactive, matches);
    return matches;
}

template <class T>
void SceneObject::CollectComponentsInChildren(bool includeInactive, std::vector<T*>& matches) const {
    if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return;
    for (T* match : GetComponents<T>()) matches.push_back(match);
    for (const Transform* child : transform_.Children()) {
        child->Owner().CollectComponentsInChildren(includeInactive, matches);
    }
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t != nullptr; t = t->Parent()) {
        const SceneObject& object = t->Owner();
        if (object.destroyed_ || (!includeInactive && !object.activeInHierarchy_)) continue;
        if (T* found = object.GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace leapling
