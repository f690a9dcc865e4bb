#pragma once

// Test scaffolding: an engine with a small project and a handful of probe components whose calls are written
// to the engine's event log (type "call"), so tests read what happened in which order and frame.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace leapling::test {

// Records a "call" event named "<object>.<what>" in the current frame.
void Note(const Component& component, const std::string& what);

// Records every engine call as a "call" event named "<object>.<Hook>".
class Recorder : public Component {
public:
    static void Reflect(TypeBuilder<Recorder>& type);

    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnStart() override { Note("OnStart"); }
    void OnPhysicsStep() override { Note("OnPhysicsStep"); }
    void OnFrame() override { Note("OnFrame"); }
    void OnLateFrame() override { Note("OnLateFrame"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }

    void Note(const std::string& what) { test::Note(*this, what); }
};

// A component with a field of every kind the content formats support.
class Probe : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 1.5f;
    std::string label = "probe";
    Vector2 offset;
    Vector3 point;
    Color tint;
    Ref<SceneObject> target;
    Ref<Recorder> recorder;
    std::vector<Ref<SceneObject>> items;
    std::vector<int> numbers;

    static void Reflect(TypeBuilder<Probe>& type);
    void Bump() { ++bumps_; }
    void Add(int amount) { bumps_ += amount; }
    int Bumps() const { return bumps_; }

private:
    int bumps_ = 0;
};

// Claims a single instance like the game's long-lived objects do.
class Keeper : public Component {
public:
    inline static Ref<Keeper> instance;
    int visits = 0;

    static void Reflect(TypeBuilder<Keeper>& type);
    void OnCreate() override;
};

void RegisterTestTypes(TypeRegistry& types);

// The project the tests use: the layers and tags below, no bootstrap prefabs unless a test adds some.
ProjectSettings TestProject();

struct TestEngineOptions {
    std::filesystem::path assetsRoot = LEAPLING_TEST_FIXTURES;
    ProjectSettings project = TestProject();
    std::unique_ptr<PreferenceStore> prefs;
};

std::unique_ptr<Engine> MakeEngine(TestEngineOptions options = {});

// The names of the "call" events in order, optionally only those of one frame.
std::vector<std::string> Calls(Engine& engine);
std::vector<std::string> CallsInFrame(Engine& engine, int64_t frame);
void ClearEvents(Engine& engine);

}  // namespace leapling::test
