#include "elements/ReactToTeleportPad.h"

#include "elements/TeleportPad.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Interpolation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace leapling {

namespace {

// A float ends this close to the holding point, not exactly on it.
constexpr float kArrivalDistance = 0.1f;

}  // namespace

void ReactToTeleportPad::Reflect(TypeBuilder<ReactToTeleportPad>& type) {
    type.Field("floatTime", &ReactToTeleportPad::floatTime)
        .Field("cooldown", &ReactToTeleportPad::cooldown)
        .Field("gravityScale", &ReactToTeleportPad::gravityScale)
        .State("currentPad", &ReactToTeleportPad::currentPad_)
        .State("teleporting", &ReactToTeleportPad::teleporting_)
        .State("canTeleport", &ReactToTeleportPad::canTeleport_)
        .State("coollingDown", &ReactToTeleportPad::coollingDown_)
        .State("defaultGravityScale", &ReactToTeleportPad::defaultGravityScale_)
        .State("currentVelocity", &ReactToTeleportPad::currentVelocity_)
        .State("rb", &ReactToTeleportPad::rb_);
}

void ReactToTeleportPad::OnStart() {
    rb_ = &RequireComponent<Rigidbody2D>("Rigidbody2D");
    defaultGravityScale_ = rb_->gravityScale;
}

void ReactToTeleportPad::OnOverlapBegin(Collider2D& other) {
    TeleportPad* pad = other.GetObject().GetComponent<TeleportPad>();
    if (pad == nullptr || !canTeleport_ || !rb_) return;
    currentPad_ = pad;
    teleporting_ = true;
    rb_->gravityScale = gravityScale;
    // The fall or rise stops at once; the sideways speed stays.
    rb_->SetVelocity({rb_->Velocity().x, 0.0f});
}

void ReactToTeleportPad::OnPhysicsStep() {
    if (!teleporting_) return;
    // A pad destroyed under a floating body never says the body left it; one whose destination is gone leads
    // nowhere.
    if (!currentPad_ || !currentPad_->IsLinked()) {
        LeavePad();
        return;
    }
    Transform& transform = GetTransform();
    const Vector3 holdingPoint = currentPad_->playerPosition->GetTransform().Position();
    const Vector3 floated =
        SmoothDamp(transform.Position(), holdingPoint, currentVelocity_, floatTime, Time::kFixedDeltaTime);
    transform.SetPosition(floated);
    if ((floated - holdingPoint).Length() < kArrivalDistance) Teleport();
}

void ReactToTeleportPad::Teleport() {
    TeleportPad& destination = *currentPad_->destination;
    const Vector3 arrival = destination.playerPosition->GetTransform().Position();
    GetTransform().SetPosition(arrival);
    rb_->gravityScale = defaultGravityScale_;
    teleporting_ = false;
    currentPad_ = nullptr;
    // The velocity is left as it was. Reports and replays see where the body went.
    Engine& engine = GetEngine();
    engine.GetEvents().Record({engine.GetTime().FrameCount(), "teleport", destination.GetObject().Name(), arrival, {}});
    StartRoutine(Cooldown());
}

void ReactToTeleportPad::OnOverlapEnd(Collider2D& other) {
    if (other.GetObject().GetComponent<TeleportPad>() != nullptr) LeavePad();
}

void ReactToTeleportPad::LeavePad() {
    // A float in progress is abandoned where it stands.
    teleporting_ = false;
    currentPad_ = nullptr;
    if (!coollingDown_) canTeleport_ = true;
    if (rb_) rb_->gravityScale = defaultGravityScale_;
}

Routine ReactToTeleportPad::Cooldown() {
    coollingDown_ = true;
    canTeleport_ = false;
    co_await WaitSeconds{cooldown};
    coollingDown_ = false;
    canTeleport_ = true;
}

}  // namespace leapling
