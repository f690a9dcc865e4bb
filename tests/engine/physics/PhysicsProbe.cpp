/*
 * Gives the physics tests their engine, their boxes and a probe that turns callbacks into log
 * events. A test makes the engine first, which registers the probe type, then adds boxes and steps
 * the world one fixed step per frame. Results are read back from the engine's event list.
 */
#include "engine/physics/PhysicsProbe.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact.h"

namespace leapling::test {

void PhysicsProbe::OnContactBegin(const Contact& contact) {
    // Stored before Record runs, so an onEvent handler can already read the contact from the
    // probe.
    lastContact = contact;
    Record("ContactBegin", *contact.other);
}

void PhysicsProbe::Record(const std::string& callback, Collider2D& other) {
    Note(*this, callback + "(" + other.GetObject().Name() + ")");
    if (onEvent) onEvent(*this, callback, other);
}

std::unique_ptr<Engine> MakePhysicsEngine(ProjectSettings project) {
    TestEngineOptions options;
    options.project = std::move(project);
    auto engine = MakeEngine(std::move(options));
    engine->GetTypes().Register<PhysicsProbe>("PhysicsProbe");
    return engine;
}

void StepPhysics(Engine& engine, int steps) {
    for (int i = 0; i < steps; ++i) engine.RunFrame(Time::kFixedDeltaTime);
}

SceneObject& AddBox(Engine& engine, const std::string& name, const BoxSetup& setup) {
    SceneObject& object = engine.GetWorld().CreateObject(name);
    object.GetTransform().SetPosition(Vector3{setup.position});
    auto& box = object.AddComponent<BoxCollider2D>();
    box.size = setup.size;
    box.isTrigger = setup.trigger;
    if (setup.body) {
        auto& body = object.AddComponent<Rigidbody2D>();
        body.bodyType = setup.type;
        body.gravityScale = setup.gravityScale;
    }
    return object;
}

std::vector<std::string> PhysicsLogs(Engine& engine) {
    std::vector<std::string> logs;
    for (const GameEvent& event : engine.GetEvents().Events()) {
        const std::string& line = event.name;
        // The body's name must start the line, while Collider2D may stand anywhere, since it ends
        // longer names such as BoxCollider2D.
        const bool physics = line.rfind("Rigidbody2D on", 0) == 0 || line.find("Collider2D on") != std::string::npos;
        if (event.type == "log" && physics) logs.push_back(event.name);
    }
    return logs;
}

}  // namespace leapling::test
