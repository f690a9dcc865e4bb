/*
 * Holds a body's settings, velocity and pending forces, and passes changes on to its Box2D body
 * while it has one. body_ can be null, so velocities and poses are stored in the component or
 * transform first, and Box2D is touched only behind a null check. Values from game code pass
 * through Accepts before anything changes. Forces and torques are only summed here, while
 * velocities and impulses reach an existing body at once.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>

namespace leapling {
namespace {

// 180 / pi. Angles are degrees in this class and radians in Box2D, so 180 degrees per second is
// handed over as about 3.14159.
constexpr float kDegreesPerRadian = 57.29577951308232f;

}  // namespace

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& type) {
    type.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("drag", &Rigidbody2D::drag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("mass", &Rigidbody2D::mass)
        .Field("freezePositionX", &Rigidbody2D::freezePositionX)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation)
        .State("velocity", &Rigidbody2D::velocity_)
        .State("angularVelocity", &Rigidbody2D::angularVelocity_);
}

std::array<ValueProblem, 4> Rigidbody2D::SettingProblems() const {
    const float factor = PhysicsLimits::kMaxFactor;
    // The comparison is false for NaN as well as for 0 and negative masses, so these get the
    // message of their own and Check sees only positive ones, infinity included.
    return {{{"gravityScale", PhysicsLimits::Check(gravityScale, -factor, factor)},
             {"drag", PhysicsLimits::Check(drag, 0.0f, factor)},
             {"angularDrag", PhysicsLimits::Check(angularDrag, 0.0f, factor)},
             {"mass",
              mass > 0.0f ? PhysicsLimits::Check(mass, 0.0f, factor)
                          : "must be greater than 0, got " + std::to_string(mass)}}};
}

ValueProblem Rigidbody2D::CheckValues() const {
    // Reports the first problem in array order, so a bad drag hides a bad mass until it is
    // corrected.
    for (const ValueProblem& problem : SettingProblems()) {
        if (!problem.problem.empty()) return problem;
    }
    return {};
}

bool Rigidbody2D::Accepts(const char* what, const std::string& problem) const {
    if (problem.empty()) return true;
    GetEngine().Log("Rigidbody2D on '" + GetObject().Name() + "': refused " + what + ": " + problem);
    return false;
}

Rigidbody2D::Settings Rigidbody2D::CurrentSettings() const {
    // Filled by position: the order must match the fields of Settings, since two swapped floats
    // would still compile.
    return {bodyType, gravityScale, drag, angularDrag, mass, freezePositionX, freezeRotation};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!Accepts("a velocity", PhysicsLimits::Check(velocity, PhysicsLimits::kMaxSpeed))) return;
    // Done before both the stored and the Box2D velocity are written, so they agree: (3, 2)
    // becomes (0, 2) in each.
    if (freezePositionX) velocity.x = 0.0f;
    velocity_ = velocity;
    if (body_ != nullptr) body_->SetLinearVelocity({velocity.x, velocity.y});
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    const float limit = PhysicsLimits::kMaxSpeed;
    if (!Accepts("an angular velocity", PhysicsLimits::Check(degreesPerSecond, -limit, limit))) return;
    angularVelocity_ = degreesPerSecond;
    if (body_ != nullptr) body_->SetAngularVelocity(degreesPerSecond / kDegreesPerRadian);
}

void Rigidbody2D::AddForce(Vector2 force) {
    // The forces of one step add up: their sum must be usable.
    if (!Accepts("a force", PhysicsLimits::Check(pendingForce_ + force, PhysicsLimits::kMaxForce))) return;
    // A refused force is dropped whole, not clamped, and the earlier ones stay: with 0.6 of
    // kMaxForce pending along x, another 0.6 the same way changes nothing.
    pendingForce_ += force;
}

void Rigidbody2D::AddTorque(float torque) {
    const float limit = PhysicsLimits::kMaxForce;
    if (!Accepts("a torque", PhysicsLimits::Check(pendingTorque_ + torque, -limit, limit))) return;
    pendingTorque_ += torque;
}

void Rigidbody2D::AddImpulse(Vector2 impulse) {
    if (!Accepts("an impulse", PhysicsLimits::Check(impulse, PhysicsLimits::kMaxForce))) return;
    GetEngine().GetPhysics().Refresh();  // a body added this frame takes its kick too
    // Box2D applies impulses to dynamic bodies only; for the other types the call ends here
    // without a log entry.
    if (body_ == nullptr || bodyType != BodyType::Dynamic) return;
    body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    // Box2D has worked out the new velocity, so it is read back to keep velocity_ in step, and
    // SetVelocity applies the x freeze. With a body mass of 2 at rest, an impulse of (4, 0) gives
    // (2, 0), or (0, 0) when x is frozen.
    const b2Vec2 velocity = body_->GetLinearVelocity();
    SetVelocity({velocity.x, velocity.y});
}

Vector2 Rigidbody2D::Position() const {
    if (body_ == nullptr) return GetTransform().Position().XY();
    const b2Vec2 position = body_->GetPosition();
    return {position.x, position.y};
}

void Rigidbody2D::SetPosition(Vector2 position) {
    if (!Accepts("a position", PhysicsLimits::Check(position, PhysicsLimits::kMaxLength))) return;
    Transform& transform = GetTransform();
    // The physics knows only x and y, so the transform's own z is written back unchanged.
    transform.SetPosition({position.x, position.y, transform.Position().z});
    // The next step sees the moved transform and takes the body along; a body already in the world goes now.
    if (body_ != nullptr) GetEngine().GetPhysics().SyncBodyToTransform(*this);
}

float Rigidbody2D::Rotation() const {
    // Box2D's angle is not wrapped and may run past 180 after whole turns, while the atan2
    // fallback below stays within -180 to 180.
    if (body_ != nullptr) return body_->GetAngle() * kDegreesPerRadian;
    const Vector3 right = GetTransform().Right();
    return std::atan2(right.y, right.x) * kDegreesPerRadian;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        // Called only for its log entry: with a problem given it returns false, and the pose stays
        // untouched.
        Accepts("an angle", "must be a number, got " + std::to_string(degrees));
        return;
    }
    Transform& transform = GetTransform();
    // Turns by the difference about z instead of setting a fresh rotation, so a tilt about x or y
    // is not wiped out. Going from 30 to 90 degrees is a turn of 60.
    const Quaternion turn = Quaternion::AngleAxis(degrees - Rotation(), {0.0f, 0.0f, 1.0f});
    transform.SetRotation(turn * transform.Rotation());
    if (body_ != nullptr) GetEngine().GetPhysics().SyncBodyToTransform(*this);
}

bool Rigidbody2D::IsSleeping() const { return body_ != nullptr && !body_->IsAwake(); }

void Rigidbody2D::OnEnable() { GetEngine().GetPhysics().Add(*this); }

void Rigidbody2D::OnDisable() { GetEngine().GetPhysics().Remove(*this); }

}  // namespace leapling
