/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the chain, so moving an object needs no update below it. Setters convert world
 * values into the parent's space and then take a new stamp. Position setters also record where a
 * physics step began and ended the move, which SteppedPosition blends between.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace leapling {
namespace {

// An axis scaled to zero inverts to 0, which keeps infinities out of local positions and scales.
Vector3 SafeInverseScale(const Vector3& s) {
    auto inverse = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; };
    return {inverse(s.x), inverse(s.y), inverse(s.z)};
}

}  // namespace

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    Vector3 point = localPoint;
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        // Scale, then rotate, then shift, one level at a time: unrotated, x = 1 with scale 2 and
        // position 3 gives 5.
        point = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, point);
    }
    return point;
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
    // Undoes TransformPoint in reverse order: 5 - 3 = 2, then 2 / 2 = 1.
    return Vector3::Scale(SafeInverseScale(localScale_), localRotation_.Inverse() * (inParent - localPosition_));
}

Vector3 Transform::Position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& position) {
    const bool stepped = BeginMove();
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(position) : position;
    Touch();
    // Read back because SteppedPosition compares it with Position(), and the trip through the
    // parent can round the requested value.
    if (stepped) stepMove_.to = Position();
}

void Transform::SetLocalPosition(const Vector3& position) {
    const bool stepped = BeginMove();
    localPosition_ = position;
    Touch();
    if (stepped) stepMove_.to = Position();
}

bool Transform::BeginMove() {
    const World& world = owner_.GetWorld();
    if (!world.InPhysicsStep()) {
        // A move outside a physics step drops the record, so the jump is not blended.
        stepMove_.step = -1;
        return false;
    }
    // Only the first move in a step sets the start, so callers must run this before changing
    // localPosition_.
    if (stepMove_.step != world.PhysicsStepCount()) {
        stepMove_.from = Position();
        stepMove_.step = world.PhysicsStepCount();
    }
    return true;
}

Vector3 Transform::SteppedPosition(float fraction) const {
    const Vector3 position = Position();
    const int64_t lastStep = owner_.GetWorld().PhysicsStepCount();
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t->stepMove_.step != lastStep) continue;
        const Vector3 at = t->Position();
        // Moved again since (by a parent, say): drawn where it is.
        if (at != t->stepMove_.to) return position;
        const Vector3 between = t->stepMove_.from + (t->stepMove_.to - t->stepMove_.from) * fraction;
        // Shifts this object by the mover's lag: if a parent went from 0 to 1 and fraction is
        // 0.25, a child at 3 is drawn at 2.25.
        return position + (between - at);
    }
    return position;
}

Quaternion Transform::Rotation() const {
    return parent_ != nullptr ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
    localRotation_ =
        parent_ != nullptr ? (parent_->Rotation().Inverse() * rotation).Normalized() : rotation.Normalized();
    Touch();
}

Vector3 Transform::LossyScale() const {
    return parent_ != nullptr ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // A parent from its own subtree would close a loop, and the walks up the chain would never
    // end.
    if (parent == parent_ || parent == this || (parent != nullptr && parent->IsDescendantOf(*this))) return;
    // World values must be read before the parent link changes.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    if (parent_ != nullptr) parent_->DetachChild(*this);
    parent_ = parent;
    Touch();
    if (parent_ != nullptr) parent_->children_.push_back(this);
    if (keepWorld) {
        SetPosition(position);
        SetRotation(rotation);
        const Vector3 parentScale = parent_ != nullptr ? parent_->LossyScale() : Vector3{1, 1, 1};
        localScale_ = Vector3::Scale(scale, SafeInverseScale(parentScale));
        Touch();
    }
    owner_.OnParentChanged();
}

void Transform::Touch() { stamp_ = owner_.GetWorld().NextTransformStamp(); }

// Takes the highest stamp up to the root, so a touched ancestor shows here without its children
// being touched.
uint64_t Transform::ChainStamp() const {
    uint64_t latest = 0;
    for (const Transform* t = this; t != nullptr; t = t->parent_) latest = std::max(latest, t->stamp_);
    return latest;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

// Follows the first live child of each name without backtracking; an empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (!child->owner_.IsDestroyed() && child->owner_.Name() == name) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsDescendantOf(const Transform& other) const {
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

void Transform::DetachChild(Transform& child) { std::erase(children_, &child); }

}  // namespace leapling
