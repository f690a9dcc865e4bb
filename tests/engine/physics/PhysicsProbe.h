#pragma once

// Scenes for the physics tests, built in code: boxes and bodies in a few lines, and a probe that writes every
// physics callback to the event log.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestEngine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace leapling::test {

// Records "<object>.<Callback>(<other object>)" call events, and runs `onEvent` (when set) after recording.
class PhysicsProbe : public Component {
public:
    std::function<void(PhysicsProbe&, const std::string& callback, Collider2D& other)> onEvent;
    Contact lastContact;

    void OnContactBegin(const Contact& contact) override;
    void OnContactEnd(Collider2D& other) override { Record("ContactEnd", other); }
    void OnOverlapBegin(Collider2D& other) override { Record("OverlapBegin", other); }
    void OnOverlapStay(Collider2D& other) override { Record("OverlapStay", other); }
    void OnOverlapEnd(Collider2D& other) override { Record("OverlapEnd", other); }

private:
    void Record(const std::string& callback, Collider2D& other);
};

std::unique_ptr<Engine> MakePhysicsEngine(ProjectSettings project = TestProject());

// One frame of exactly one physics step.
void StepPhysics(Engine& engine, int steps = 1);

// What AddBox makes: a 1 x 1 dynamic box at the origin that ignores gravity, unless told otherwise.
struct BoxSetup {
    Vector2 position;
    Vector2 size{1.0f, 1.0f};
    bool body = true;
    BodyType type = BodyType::Dynamic;
    float gravityScale = 0.0f;
    bool trigger = false;

    BoxSetup& At(Vector2 where) {
        position = where;
        return *this;
    }
    BoxSetup& At(float x, float y) { return At(Vector2{x, y}); }
    BoxSetup& Size(Vector2 extent) {
        size = extent;
        return *this;
    }
    BoxSetup& Size(float width, float height) { return Size(Vector2{width, height}); }
    BoxSetup& Static() {
        body = false;
        return *this;
    }  // scenery: no Rigidbody2D
    BoxSetup& Type(BodyType bodyType) {
        type = bodyType;
        return *this;
    }
    BoxSetup& Gravity(float scale) {
        gravityScale = scale;
        return *this;
    }
    BoxSetup& Trigger() {
        trigger = true;
        return *this;
    }
};
inline BoxSetup Box() { return {}; }

SceneObject& AddBox(Engine& engine, const std::string& name, const BoxSetup& setup);

// The log lines about bodies and colliders, in order.
std::vector<std::string> PhysicsLogs(Engine& engine);

}  // namespace leapling::test
