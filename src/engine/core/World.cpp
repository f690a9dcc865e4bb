/*
 * Carries objects and their components from creation to release. RefreshActivity works out whether
 * an object is active from its own flags and its parent's, and RefreshLive turns that into a
 * component's live_ flag with the matching OnEnable or OnDisable. Going live for the first time
 * queues a component in pendingStarts_, and CallLive steps it once RunStarts has started it.
 * Destroying marks objects and components and runs their last hooks at once, while Sweep erases
 * them later, so the plain pointers in the order lists hold until then.
 */
#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace leapling {
namespace {

// Game seconds by which a delayed destroy may come early, to absorb rounding: a 0.1f delay set at
// time 0 is due at about 0.1000000015, and a clock reading 0.1 still counts as there.
constexpr double kDestroyTolerance = 1e-6;
// Start-ups that spawn objects whose start-ups spawn more: one start pass goes this many rounds deep and leaves the
// rest for the next pass, so that a chain of spawns never holds up a frame.
constexpr int kMaxStartRounds = 32;

}  // namespace

World::~World() = default;

// The look-ups by name or type pass an unbuilt object by, though RootObjects and ObjectCount
// include it. objects_ holds pointers, so the returned reference survives growth of the vector.
SceneObject& World::CreateUnbuiltObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    if (parent != nullptr) object.transform_.SetParent(parent, false);
    return object;
}

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    SceneObject& object = CreateUnbuiltObject(std::move(name), parent);
    Build(object);
    return object;
}

// Marks the whole tree built before the first hook runs. Marking one object at a time would let an
// early OnCreate look for an object further down and miss it, because the look-ups skip unbuilt
// objects even with includeInactive.
void World::Build(SceneObject& root) {
    auto markBuilt = [](auto& self, SceneObject& object) -> void {
        object.built_ = true;
        for (Transform* child : object.transform_.Children()) self(self, child->Owner());
    };
    markBuilt(markBuilt, root);
    RefreshActivity(root);
}

void World::AttachComponent(SceneObject& object, std::unique_ptr<Component> component, const TypeInfo& type) {
    component->object_ = &object;
    component->type_ = &type;
    Component& attached = *component;
    object.components_.push_back(std::move(component));
    if (type.hasPhysicsStep) physicsStepOrder_.push_back(&attached);
    if (type.hasFrame) frameOrder_.push_back(&attached);
    if (type.hasLateFrame) lateFrameOrder_.push_back(&attached);
    // On an inactive object OnCreate waits for the RefreshActivity that first finds the object
    // active.
    if (object.activeInHierarchy_) {
        attached.created_ = true;
        attached.OnCreate();
        RefreshLive(attached);
    }
}

// Brings the object's and its subtree's "active in hierarchy" flags and their components' enabled state up to
// date, making the calls that go with each change. Hooks may activate, deactivate or destroy objects; each step
// re-checks the state instead of trusting what it saw before the call.
void World::RefreshActivity(SceneObject& object) {
    const Transform* parent = object.transform_.Parent();
    const bool parentActive = parent == nullptr || parent->Owner().activeInHierarchy_;
    const bool active = object.built_ && !object.destroyed_ && object.activeSelf_ && parentActive;
    const bool changed = active != object.activeInHierarchy_;
    object.activeInHierarchy_ = active;

    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (active && !component.created_ && !component.destroyed_) {
            // Set ahead of the hook, so that a change of activity inside OnCreate does not call it
            // again.
            component.created_ = true;
            component.OnCreate();
            if (object.activeInHierarchy_ != active) return;  // the hook changed the object; that call went on
        }
        RefreshLive(component);
        if (!active && changed) engine_.GetRoutines().StopAll(component);
        if (object.activeInHierarchy_ != active) return;
    }
    // Children may be re-parented by hooks, so walk a copy.
    const std::vector<Transform*> children = object.transform_.Children();
    for (Transform* child : children) {
        if (child->Parent() == &object.transform_) RefreshActivity(child->Owner());
    }
}

// Compares the wanted state with live_ and calls a hook just on a difference, so OnEnable and
// OnDisable alternate. live_ changes before the hook, so a nested call sees the new state.
// startQueued_ keeps a component switched on, off and on again before a start pass to one entry in
// pendingStarts_.
void World::RefreshLive(Component& component) {
    const bool live =
        !component.destroyed_ && component.enabled_ && component.object_->activeInHierarchy_ && component.created_;
    if (live == component.live_) return;
    component.live_ = live;
    if (live) {
        if (!component.started_ && !component.startQueued_) {
            component.startQueued_ = true;
            pendingStarts_.push_back(&component);
        }
        component.OnEnable();
    } else {
        component.OnDisable();
    }
}

void World::Destroy(SceneObject& object) {
    if (object.destroyed_) return;
    MarkDestroyed(object);
}

void World::Destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    delayedDestroys_.push_back({&object, engine_.GetTime().GameTime() + delaySeconds});
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    MarkDestroyed(component);
    lostComponents_.push_back(component.object_);
    needsSweep_ = true;
}

// Setting destroyed_ first makes RefreshActivity see the subtree as inactive, so OnDisable reaches
// it before the first OnDestroy. OnDestroy then runs for the object's own components ahead of
// those of its children.
void World::MarkDestroyed(SceneObject& object) {
    object.destroyed_ = true;
    needsSweep_ = true;
    RefreshActivity(object);  // OnDisable for everything that was live, routines stopped
    for (auto& component : object.components_) MarkDestroyed(*component);
    for (Transform* child : object.transform_.Children()) {
        if (!child->Owner().destroyed_) MarkDestroyed(child->Owner());
    }
    object.EndLife();
}

void World::MarkDestroyed(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    RefreshLive(component);
    engine_.GetRoutines().StopAll(component);
    if (component.created_) component.OnDestroy();
    component.EndLife();
}

SceneObject* World::FindObject(std::string_view name, bool includeInactive) const {
    for (const auto& object : objects_) {
        if (object->destroyed_ || !object->built_ || (!includeInactive && !object->activeInHierarchy_)) continue;
        if (object->name_ == name) return object.get();
    }
    return nullptr;
}

std::vector<SceneObject*> World::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_) {
        if (!object->destroyed_ && object->transform_.Parent() == nullptr) roots.push_back(object.get());
    }
    return roots;
}

size_t World::ObjectCount() const {
    return static_cast<size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& object) { return !object->destroyed_; }));
}

// Swapping the queue into a batch lets OnStart queue more components while the batch is walked. If
// A's start spawns B, A runs in round 0 and B in round 1 of the same pass.
void World::RunStarts() {
    for (int round = 0; !pendingStarts_.empty(); ++round) {
        if (round == kMaxStartRounds) {
            if (!startRoundsLogged_) {
                engine_.Log("Start-ups kept spawning objects that start in turn (" + std::to_string(round) +
                            " rounds in one pass); the rest start in the next pass");
                startRoundsLogged_ = true;
            }
            return;
        }
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        for (Component* component : batch) {
            component->startQueued_ = false;
            // One that went off before its start is queued again when it comes back on.
            if (!component->live_ || component->started_) continue;
            // Set before the hook, so that switching the component off and on inside OnStart does
            // not queue it again.
            component->started_ = true;
            component->OnStart();
        }
    }
}

// Reads by index because a hook may add a component and make the list reallocate. The flags are
// checked just before each call, so a component switched off by an earlier hook is skipped.
template <class Hook>
void World::CallLive(const std::vector<Component*>& order, Hook hook) {
    // Components added during the pass are left for the next one: they have not started yet.
    for (size_t i = 0, count = order.size(); i < count; ++i) {
        Component* component = order[i];
        if (component->live_ && component->started_) hook(*component);
    }
}

void World::RunPhysicsStep() {
    RunStarts();
    ++physicsStepCount_;
    struct Phase {
        bool& flag;
        explicit Phase(bool& f) : flag(f) { flag = true; }
        ~Phase() { flag = false; }
    } phase(inPhysicsStep_);
    CallLive(physicsStepOrder_, [](Component& c) { c.OnPhysicsStep(); });
}

void World::RunFrameUpdate() {
    RunStarts();
    CallLive(frameOrder_, [](Component& c) { c.OnFrame(); });
}

// Runs no starts of its own, so a component that first goes live during OnFrame gets its first
// OnLateFrame in a later frame.
void World::RunLateFrameUpdate() {
    CallLive(lateFrameOrder_, [](Component& c) { c.OnLateFrame(); });
}

void World::EndOfFrame() {
    const double now = engine_.GetTime().GameTime();
    // Due objects are gathered first and destroyed after the walk, because their hooks may add to
    // delayedDestroys_ while erase_if is going through it.
    std::vector<Ref<SceneObject>> due;
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& pending) {
        if (!pending.object) return true;
        if (now + kDestroyTolerance < pending.dueAt) return false;
        due.push_back(pending.object);
        return true;
    });
    for (const Ref<SceneObject>& object : due) {
        if (object) Destroy(*object);
    }
    Sweep();
}

const Component* World::FindBuiltComponent(const TypeInfo& type) const {
    for (const auto& object : objects_) {
        if (object->destroyed_ || !object->built_) continue;
        for (const auto& component : object->Components()) {
            if (&component->Type() == &type && !component->IsDestroyed()) return component.get();
        }
    }
    return nullptr;
}

void World::UnloadScene() {
    startRoundsLogged_ = false;
    // keptAcrossLoads_ counts on roots alone: a child shares the fate of its root. RootObjects
    // returns its own list, so hooks may create objects during the walk.
    for (SceneObject* root : RootObjects()) {
        if (!root->keptAcrossLoads_) Destroy(*root);
    }
    Sweep();
}

void World::Sweep() {
    if (!needsSweep_) return;
    needsSweep_ = false;
    auto isDestroyed = [](const Component* c) { return c->destroyed_; };
    // The lists hold plain pointers to the components, so they are cleaned before objects_ lets
    // the components go.
    for (std::vector<Component*>* order : {&physicsStepOrder_, &frameOrder_, &lateFrameOrder_}) {
        std::erase_if(*order, isDestroyed);
    }
    std::erase_if(pendingStarts_, isDestroyed);
    // Only objects that lost a component on its own have one to drop; a destroyed object goes with all of them.
    for (SceneObject* object : lostComponents_) {
        if (!object->destroyed_) std::erase_if(object->components_, [](const auto& c) { return c->destroyed_; });
    }
    lostComponents_.clear();
    for (auto& object : objects_) {
        if (!object->destroyed_) continue;
        Transform* parent = object->transform_.Parent();
        // A surviving parent must drop its pointer to the child; between two destroyed objects
        // there is no need, as both are erased below.
        if (parent != nullptr && !parent->Owner().destroyed_) parent->DetachChild(object->transform_);
    }
    std::erase_if(objects_, [](const auto& object) { return object->destroyed_; });
}

}  // namespace leapling
