#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace leapling {

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent, and its place in the hierarchy.
// World values are derived from the parent chain on request; nothing is cached, so a parent's move is seen by
// its children at once.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return owner_; }

    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation) {
        localRotation_ = rotation.Normalized();
        Touch();
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        localRotation_ = Quaternion::Euler(degrees);
        Touch();
    }
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale) {
        localScale_ = scale;
        Touch();
    }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // Product of the scales up the chain (exact while no parent is rotated out of the play plane).
    Vector3 LossyScale() const;

    // The object's local axes in world space, unit length.
    Vector3 Up() const { return (Rotation() * Vector3{0, 1, 0}).Normalized(); }
    Vector3 Right() const { return (Rotation() * Vector3{1, 0, 0}).Normalized(); }

    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    Vector3 TransformDirection(const Vector3& localDirection) const { return Rotation() * localDirection; }

    Transform* Parent() const { return parent_; }
    // Re-parents the object; with keepWorld its world position, rotation and scale stay where they are.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return children_; }
    Transform& Root();
    // A child by "Name" or "Name/Grandchild" path; nullptr when there is none.
    Transform* Find(std::string_view path) const;
    bool IsDescendantOf(const Transform& other) const;

    // Where to draw the object `fraction` of the way into the next physics step: an object that components moved
    // in the last physics step (the level camera, say) is drawn between its places before and after that step, as
    // bodies are, so it moves smoothly at any display rate. Anything else is drawn where it is.
    Vector3 SteppedPosition(float fraction) const;

    // The latest change mark of this transform and its parents: it moves on whenever the object's place, turn,
    // scale or parent, or those of a parent, change, so world values worked out at one mark hold while it stays.
    uint64_t ChainStamp() const;

private:
    friend class World;
    void DetachChild(Transform& child);
    // Notes a position change: inside a physics step the place before the step is kept once per step; any other
    // change forgets it.
    bool BeginMove();
    // Marks a change of the local values or the parent.
    void Touch();

    // A move made by components in a physics step.
    struct StepMove {
        Vector3 from;
        Vector3 to;
        int64_t step = -1;
    };

    SceneObject& owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    StepMove stepMove_;
    uint64_t stamp_ = 0;
};

}  // namespace leapling
