#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Affine2D.h"
#include "engine/physics/BodyPose.h"
#include "engine/physics/Bounds2D.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/TypeBuilder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class b2Body;
class b2Fixture;

namespace leapling {

class Rigidbody2D;
class ShapeBuilder;

// A shape of the physics world. It rides on the Rigidbody2D of its object or the nearest parent that has one, and
// is static without one. It takes its object's world position, rotation and scale, and its object's layer for the
// layer collision matrix. A trigger reports overlaps and blocks nothing; a solid collider reports contacts.
// Switched off (or on an inactive object) it leaves the world.
class Collider2D : public Component {
public:
    bool isTrigger = false;
    float friction = 0.4f;
    float restitution = 0.0f;
    Vector2 offset;

    // The body it rides on; nullptr when it is static or not in the world.
    Rigidbody2D* AttachedRigidbody() const { return rigidbody_; }
    bool IsInWorld() const { return body_ != nullptr; }
    // World-space box around its shapes; an empty box at the object's position while it is not in the world.
    Bounds2D Bounds();
    virtual bool ContainsPoint(Vector2 worldPoint) const;

    // Friction and bounce from 0, and the offset, within the physics' bounds.
    ValueProblem CheckValues() const override;

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <class C>
    static void ReflectCollider(TypeBuilder<C>& type) {
        type.template Field<bool>("isTrigger", &C::isTrigger)
            .template Field<float>("friction", &C::friction)
            .template Field<float>("restitution", &C::restitution)
            .template Field<Vector2>("offset", &C::offset);
    }

    // Adds the shapes, in the object's local space; the builder places them on the body.
    virtual void BuildShapes(ShapeBuilder& shapes) = 0;
    // Every designer value the shapes depend on; a change rebuilds them at the next physics step.
    virtual void AppendShapeValues(std::vector<float>& values) const;
    // Outline colliders (chains) answer point and ray queries themselves, from their own data, instead of through
    // their shapes: a point deep inside touches no chain, and a grid walk beats testing edge after edge. Asked
    // once the shapes are built.
    virtual bool IsOutline() const { return false; }
    virtual std::optional<RaycastHit> CastOutline(Vector2 /*origin*/, Vector2 /*unit*/, float /*distance*/) {
        return std::nullopt;
    }
    // A world point in the object's local space as the shapes were built, through the body (no transform walk),
    // and a normal of that local space back in the world, unit length.
    Vector2 WorldToLocal(Vector2 worldPoint) const;
    Vector2 LocalNormalToWorld(Vector2 localNormal) const;

private:
    friend class PhysicsWorld;
    friend class ShapeBuilder;

    std::vector<b2Fixture*> fixtures_;
    std::vector<int> queryProxies_;     // per fixture, its leaf in the physics world's query tree (-1: chains)
    b2Body* body_ = nullptr;            // the body its fixtures are on, while in the world
    Rigidbody2D* rigidbody_ = nullptr;  // that body's component, nullptr for the collider's own static body
    BodyPose ownPose_;                  // where its own static body was last put
    Affine2D toBody_;                   // its object's local space in the body's space, as built
    Affine2D fromBody_;                 // and back
    std::vector<float> builtValues_;
    // What the step's checks last found, and on what: the transform's chain stamp when its own static body last
    // followed it, and when toBody was last measured against the body's place (x, y, sine, cosine) then. While they
    // hold, the checks would find the same again.
    static constexpr uint64_t kUnmeasured = ~uint64_t{0};
    uint64_t followedStamp_ = kUnmeasured;
    uint64_t measuredStamp_ = kUnmeasured;
    std::array<float, 4> measuredFrame_{};
    Affine2D measuredToBody_;
    int builtLayer_ = 0;
    uint64_t serial_ = 0;  // orders contact pairs the same way on every run
};

}  // namespace leapling
