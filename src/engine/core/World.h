#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace leapling {

class Component;
class Engine;

// Owns every scene object and runs the calls of the components in creation order: creation and enabling,
// starts, physics steps, frame updates, late frame updates and destruction. Destroying takes effect at once
// (no more calls, Refs read null, look-ups skip it); the memory is released at the end of the frame.
class World {
public:
    explicit World(Engine& engine) : engine_(engine) {}
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Engine& GetEngine() const { return engine_; }

    // A new empty object, active and ready, at the origin (or under `parent`, at its local origin).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

    void Destroy(SceneObject& object);
    // Destroys the object at the end of the frame in which `delaySeconds` of game time have passed.
    void Destroy(SceneObject& object, float delaySeconds);
    void Destroy(Component& component);

    // Scene-wide look-ups, in creation order, over objects active in the hierarchy unless includeInactive.
    SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    std::vector<SceneObject*> RootObjects() const;
    // The first component of `type` on a built object that is not destroyed, active or not.
    const Component* FindBuiltComponent(const TypeInfo& type) const;
    // Objects not destroyed, active or not.
    size_t ObjectCount() const;

    // The phases of a frame, called by the engine.
    void RunStarts();
    void RunPhysicsStep();
    // While components run their physics steps (objects they move then are drawn between steps), and how many
    // such passes there have been.
    bool InPhysicsStep() const { return inPhysicsStep_; }
    int64_t PhysicsStepCount() const { return physicsStepCount_; }
    // A new mark for a transform that changed, later than every mark handed out before (see Transform::ChainStamp).
    uint64_t NextTransformStamp() { return ++transformStamps_; }
    void RunFrameUpdate();
    void RunLateFrameUpdate();
    void EndOfFrame();
    // Destroys everything not kept across scene loads.
    void UnloadScene();

    // Used by content loading: objects made unbuilt receive no calls until Build() activates the whole tree,
    // so every field and reference is in place before the first OnCreate.
    SceneObject& CreateUnbuiltObject(std::string name, Transform* parent);
    void Build(SceneObject& root);

private:
    friend class SceneObject;
    friend class Component;

    struct DelayedDestroy {
        Ref<SceneObject> object;
        double dueAt = 0.0;
    };

    void AttachComponent(SceneObject& object, std::unique_ptr<Component> component, const TypeInfo& type);
    void RefreshActivity(SceneObject& object);
    void RefreshLive(Component& component);
    void MarkDestroyed(SceneObject& object);
    void MarkDestroyed(Component& component);
    template <class Hook>
    static void CallLive(const std::vector<Component*>& order, Hook hook);
    void Sweep();

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    // In creation order, the components whose types have their own code for each per-step call.
    std::vector<Component*> physicsStepOrder_;
    std::vector<Component*> frameOrder_;
    std::vector<Component*> lateFrameOrder_;
    std::vector<Component*> pendingStarts_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<SceneObject*> lostComponents_;  // objects that had a component destroyed on its own
    bool needsSweep_ = false;
    bool startRoundsLogged_ = false;  // the start pass's bound was reached in this scene
    bool inPhysicsStep_ = false;
    uint64_t transformStamps_ = 0;
    int64_t physicsStepCount_ = 0;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& object : objects_) {
        if (object->destroyed_ || !object->built_ || (!includeInactive && !object->activeInHierarchy_)) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
        if (object->destroyed_ || !object->built_ || (!includeInactive && !object->activeInHierarchy_)) continue;
        for (T* match : object->GetComponents<T>()) found.push_back(match);
    }
    return found;
}

}  // namespace leapling
