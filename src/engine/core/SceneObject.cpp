/*
 * Covers what a scene object does beyond its own data: a layer change is reported to physics,
 * while activity, destruction and attaching components go through the World. The flag that keeps
 * an object across loads is written and read on the root of its hierarchy, so everything under one
 * root shares it. Content errors look up the parents for the nearest object with an origin.
 */
#include "engine/core/SceneObject.h"

#include "engine/content/ContentError.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <stdexcept>

namespace leapling {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::GetEngine() const { return world_.GetEngine(); }

ContentError SceneObject::ContentProblem(const std::string& field, const std::string& problem) const {
    std::string path = name_;
    const SceneObject* at = this;
    // Climbs to the nearest object with an origin, or to the root, adding names in front: Lamp
    // under Arm under Crane, with an origin only on Crane, gives "Crane/Arm/Lamp".
    while (at->origin_ == nullptr && at->transform_.Parent() != nullptr) {
        at = &at->transform_.Parent()->Owner();
        path = at->name_ + "/" + path;
    }
    const ContentOrigin* origin = at->origin_.get();
    if (origin == nullptr) return ContentError("", path, field, problem);
    // The placed label stands in for the top name, so that is cut off: "Crane/Arm/Lamp" leaves
    // "/Arm/Lamp", and the placed object itself leaves nothing.
    const std::string below = path.substr(at->name_.size());
    const bool placed = !origin->placedFile.empty();
    const bool fromPrefab = !origin->prefabFile.empty();
    // A value is set where the object is placed; what an object is made of is its prefab's.
    if (placed && (!field.empty() || !fromPrefab)) {
        return ContentError(origin->placedFile, origin->placedLabel + below, field,
                            fromPrefab ? problem + " (its prefab is " + origin->prefabFile + ")" : problem);
    }
    return ContentError(
        origin->prefabFile, path, field,
        placed ? problem + " (placed as " + origin->placedLabel + " in " + origin->placedFile + ")" : problem);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= ProjectSettings::kLayerCount) {
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0-31");
    }
    if (layer == layer_) return;
    layer_ = layer;
    GetEngine().GetPhysics().NoteLayerChange();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.RefreshActivity(*this);
}

void SceneObject::Destroy() { world_.Destroy(*this); }

void SceneObject::KeepAcrossLoads() { transform_.Root().Owner().keptAcrossLoads_ = true; }

bool SceneObject::IsKeptAcrossLoads() const {
    return const_cast<Transform&>(transform_).Root().Owner().keptAcrossLoads_;
}

Component& SceneObject::AddComponent(std::type_index type) {
    return AddComponent(GetEngine().GetTypes().Require(type));
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.create();
    // Taken before the move below, which leaves the pointer null.
    Component& added = *component;
    world_.AttachComponent(*this, std::move(component), type);
    return added;
}

int SceneObject::SendMessage(std::string_view method, const MethodArg& arg) {
    int receivers = 0;
    // Receivers may add components; only those present when the message was sent get it.
    for (size_t i = 0, count = components_.size(); i < count; ++i) {
        // Fetched by index each time, since a receiver that adds a component can make the vector
        // reallocate; the component itself stays put behind its unique_ptr.
        Component& component = *components_[i];
        if (component.destroyed_) continue;
        if (const MethodInfo* info = component.Type().FindMethod(method)) {
            info->invoke(component, arg);
            ++receivers;
        }
    }
    return receivers;
}

void SceneObject::OnParentChanged() {
    // A parent set while the object is still being built leaves its activity alone.
    if (built_) world_.RefreshActivity(*this);
}

}  // namespace leapling
