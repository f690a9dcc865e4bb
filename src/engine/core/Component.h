#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>

namespace leapling {

class Collider2D;
class Engine;
class SceneObject;
class Transform;
struct Contact;
struct TypeInfo;

// A designer value a component cannot work with: the field's name and the rule it breaks.
struct ValueProblem {
    std::string field;
    std::string problem;
};

// A piece of behaviour on a scene object. Components have public designer fields, private state, and receive
// the engine's calls through the On* hooks below. A switched-off component gets no frame, late frame or physics
// step calls, but its routines and its contact and overlap handlers still run.
class Component : public Lifetime {
public:
    Component() = default;
    virtual ~Component() = default;

    SceneObject& GetObject() const { return *object_; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    const TypeInfo& Type() const { return *type_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    // Neither this component nor its object destroyed, and the object active: what is only switched off still
    // hears its object's physics callbacks, what has left the scene does not.
    bool IsInScene() const;

    template <class T>
    T* GetComponent() const;
    // The component of type T on this object, or a ContentError naming the object and what this component
    // needs (`needed`, the type's name as designers see it).
    template <class T>
    T& RequireComponent(std::string_view needed) const;

    // The rule of the long-lived single objects: the first one claims `instance` and is kept across scene
    // loads; a later copy destroys its own object at once. Returns whether this component is the instance.
    template <class T>
    bool ClaimSingleInstance(Ref<T>& instance);

    // Timed routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // The first designer value this component cannot work with, or an empty field name. Content that builds
    // the object checks it before the object's first call, so a number a library underneath cannot take (a
    // size the physics would abort on, a count that would hang the load) stops the load with a content error.
    virtual ValueProblem CheckValues() const { return {}; }

    // Hooks the engine calls; see the engine docs for their order in a frame.
    virtual void OnCreate() {}       // once, when the object is first active
    virtual void OnEnable() {}       // each time it becomes enabled and active
    virtual void OnDisable() {}      // each time it stops being enabled and active
    virtual void OnStart() {}        // once, before its first physics step or frame update
    virtual void OnPhysicsStep() {}  // every fixed physics step
    virtual void OnFrame() {}        // every rendered frame
    virtual void OnLateFrame() {}    // every frame, after the frame updates and routines
    virtual void OnDestroy() {}      // when destroyed, if it was created

    // Physics callbacks, after the physics step, for the colliders of this object and of the bodies it carries.
    virtual void OnContactBegin(const Contact& /*contact*/) {}
    virtual void OnContactEnd(Collider2D& /*other*/) {}
    virtual void OnOverlapBegin(Collider2D& /*other*/) {}
    virtual void OnOverlapStay(Collider2D& /*other*/) {}  // every physics step after the one it began in
    virtual void OnOverlapEnd(Collider2D& /*other*/) {}
    // The pointer (mouse or finger) pressed on a collider of this object, where no interface widget was.
    virtual void OnPointerDown() {}

private:
    friend class World;
    friend class SceneObject;

    [[noreturn]] void FailMissingComponent(std::string_view needed) const;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  // enabled and active as last reported through OnEnable/OnDisable
    bool destroyed_ = false;
};

}  // namespace leapling

#include "engine/core/SceneObject.h"

namespace leapling {

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

template <class T>
T& Component::RequireComponent(std::string_view needed) const {
    T* found = GetComponent<T>();
    if (found == nullptr) FailMissingComponent(needed);
    return *found;
}

template <class T>
bool Component::ClaimSingleInstance(Ref<T>& instance) {
    T* self = static_cast<T*>(this);
    if (instance && instance.Get() != self) {
        object_->Destroy();
        return false;
    }
    instance = self;
    object_->KeepAcrossLoads();
    return true;
}

}  // namespace leapling
