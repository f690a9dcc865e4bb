/*
 * Passes a component's requests on to its scene object, the world and the routine scheduler. These
 * calls go through object_, which starts null and must be set first.
 */
#include "engine/core/Component.h"

#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"

namespace leapling {

Transform& Component::GetTransform() const { return object_->GetTransform(); }

Engine& Component::GetEngine() const { return object_->GetEngine(); }

// The flag is written before the refresh so the world sees the new value; repeating the current
// value triggers no refresh.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    object_->GetWorld().RefreshLive(*this);
}

bool Component::IsActiveAndEnabled() const { return live_; }

bool Component::IsInScene() const { return !destroyed_ && !object_->IsDestroyed() && object_->IsActiveInHierarchy(); }

void Component::FailMissingComponent(std::string_view needed) const {
    throw object_->ContentProblem("", Type().name + " needs a " + std::string(needed) + " on its own object");
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A destroyed component gets an empty handle and its routine never starts.
    if (destroyed_) return {};
    return GetEngine().GetRoutines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { GetEngine().GetRoutines().Stop(handle); }

void Component::StopAllRoutines() { GetEngine().GetRoutines().StopAll(*this); }

}  // namespace leapling
