#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/physics/BodyPose.h"
#include "engine/reflect/TypeBuilder.h"

#include <array>
#include <string_view>

class b2Body;
class b2Joint;

namespace leapling {

enum class BodyType { Dynamic, Kinematic, Static };

template <>
struct EnumNames<BodyType> {
    static constexpr std::array<std::string_view, 3> names{"dynamic", "kinematic", "static"};
};

// Makes its object, and every collider on it and under it, one body of the physics world. Dynamic bodies fall and
// are pushed; kinematic ones move only by their velocity; static ones stay where the game puts them. The body's
// pose is written to the transform after each physics step, and a transform moved by game code moves the body.
class Rigidbody2D final : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;
    // Box2D's linear damping: each step multiplies the velocity by 1 / (1 + step * drag).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float mass = 1.0f;
    // A frozen x stays exactly where it is, whatever pushes the body.
    bool freezePositionX = false;
    bool freezeRotation = false;

    static void Reflect(TypeBuilder<Rigidbody2D>& type);
    // Gravity scale, drags and mass within the physics' bounds; drags from 0, a mass above 0.
    ValueProblem CheckValues() const override;

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(float degreesPerSecond);

    // A velocity, force, impulse, torque, position or angle that is not a number, or is past PhysicsLimits, is
    // refused: logged, the body left as it was.

    // A continuous force for the next physics step: it changes the velocity by force * step / mass.
    void AddForce(Vector2 force);
    // A kick: changes the velocity by impulse / mass at once.
    void AddImpulse(Vector2 impulse);
    void AddTorque(float torque);

    // The body's position and angle (degrees); setting them moves the body and its object at once, with no sweep.
    Vector2 Position() const;
    void SetPosition(Vector2 position);
    float Rotation() const;
    void SetRotation(float degrees);
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // The designer values as last handed to Box2D.
    struct Settings {
        BodyType bodyType = BodyType::Dynamic;
        float gravityScale = 0.0f;
        float drag = 0.0f;
        float angularDrag = 0.0f;
        float mass = 0.0f;
        bool freezePositionX = false;
        bool freezeRotation = false;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const;
    // gravityScale, drag, angularDrag and mass, each with the rule it breaks (an empty one when it is usable).
    std::array<ValueProblem, 4> SettingProblems() const;
    // Logs and returns false when `problem` is not empty: the call that gave `what` changes nothing.
    bool Accepts(const char* what, const std::string& problem) const;

    b2Body* body_ = nullptr;
    Settings applied_;
    float appliedMass_ = 1.0f;    // the mass in use: the designer's, or 1 when that one is unusable
    float shapedInertia_ = 0.0f;  // the rotational inertia its shapes last gave it, kept while it has none
    BodyPose pose_;
    Vector3 previousStepPosition_;  // where the step before the last one left it, for drawing in between
    Vector2 velocity_;
    float angularVelocity_ = 0.0f;
    Vector2 pendingForce_;
    float pendingTorque_ = 0.0f;
    float frozenX_ = 0.0f;
    b2Joint* xLock_ = nullptr;  // holds a frozen x in the solver, so pushes meet a wall
};

}  // namespace leapling
