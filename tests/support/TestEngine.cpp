/*
 * Builds engines that log their events and gives tests a way to read that log back. MakeEngine
 * turns the options into an EngineSetup, constructs the engine and registers the component types
 * with it. While the engine runs, Note and Keeper append "call" events, which Calls and
 * CallsInFrame pick out by type and return as names in log order. ClearEvents between two phases
 * of a test leaves just the later calls to check.
 */
#include "support/TestEngine.h"

namespace leapling::test {

void Recorder::Reflect(TypeBuilder<Recorder>& type) { type.Method("Ping", &Recorder::Ping); }

void Note(const Component& component, const std::string& what) {
    Engine& engine = component.GetEngine();
    engine.GetEvents().Record(
        {engine.GetTime().FrameCount(), "call", component.GetObject().Name() + "." + what, {}, {}});
}

void Probe::Reflect(TypeBuilder<Probe>& type) {
    type.Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("point", &Probe::point)
        .Field("tint", &Probe::tint)
        .Field("target", &Probe::target)
        .Field("recorder", &Probe::recorder)
        .Field("items", &Probe::items)
        .Field("numbers", &Probe::numbers)
        .State("bumps", &Probe::bumps_)
        .Method("Bump", &Probe::Bump)
        .Method("Add", &Probe::Add);
}

void Keeper::Reflect(TypeBuilder<Keeper>& type) { type.Field("visits", &Keeper::visits); }

void Keeper::OnCreate() {
    // A refused claim returns without an event, so "Keeper.claimed" stands for a successful claim.
    // The name is fixed and, unlike those from Note, does not contain the object's name.
    if (!ClaimSingleInstance(instance)) return;
    GetEngine().GetEvents().Record({GetEngine().GetTime().FrameCount(), "call", "Keeper.claimed", {}, {}});
}

void RegisterTestTypes(TypeRegistry& types) {
    types.Register<Recorder>("Recorder");
    types.Register<Probe>("Probe");
    types.Register<Keeper>("Keeper");
}

ProjectSettings TestProject() {
    ProjectSettings project;
    project.name = "LeaplingTests";
    project.layers = {"Default", "Ground", "Player"};
    project.tags = {"Untagged", "Player", "Coin", "Death"};
    project.qualityPresets = {{"Low", 0.25f}, {"High", 1.0f}};
    return project;
}

std::unique_ptr<Engine> MakeEngine(TestEngineOptions options) {
    EngineSetup setup;
    setup.assetsRoot = std::move(options.assetsRoot);
    setup.project = std::move(options.project);
    // Without a store from the caller, prefs keeps what EngineSetup starts with instead of being
    // overwritten by null.
    if (options.prefs) setup.prefs = std::move(options.prefs);
    setup.recordEvents = true;
    setup.logSink = [](const std::string&) {};
    auto engine = std::make_unique<Engine>(std::move(setup));
    // The registry is reached through the engine, so registration has to follow construction.
    RegisterTestTypes(engine->GetTypes());
    return engine;
}

std::vector<std::string> Calls(Engine& engine) {
    std::vector<std::string> calls;
    for (const GameEvent& event : engine.GetEvents().Events()) {
        if (event.type == "call") calls.push_back(event.name);
    }
    return calls;
}

std::vector<std::string> CallsInFrame(Engine& engine, int64_t frame) {
    std::vector<std::string> calls;
    for (const GameEvent& event : engine.GetEvents().Events()) {
        if (event.type == "call" && event.frame == frame) calls.push_back(event.name);
    }
    return calls;
}

void ClearEvents(Engine& engine) { engine.GetEvents().Clear(); }

}  // namespace leapling::test
