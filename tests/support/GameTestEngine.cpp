/*
 * Builds engines on the game's source assets and steps them at a fixed 1/60 s. The set-up is
 * filled in first, adjusted by the caller and moved into the engine, whose types are registered
 * before it is returned, ready for a first scene load. Recorded events are what tests later filter
 * by type.
 */
#include "support/GameTestEngine.h"

#include "engine/content/ProjectSettings.h"
#include "engine/content/SceneManager.h"
#include "engine/save/PreferenceStore.h"
#include "shell/GameTypes.h"
#include "support/TestEngine.h"

namespace leapling::test {

std::unique_ptr<Engine> MakeGameEngine(GameEngineOptions options) { return MakeGameEngine(std::move(options), {}); }

std::unique_ptr<Engine> MakeGameEngine(GameEngineOptions options, const std::function<void(EngineSetup&)>& adjust) {
    const std::filesystem::path assets = LEAPLING_SOURCE_ASSETS;
    EngineSetup setup;
    setup.assetsRoot = assets;
    setup.project = ProjectSettings::Load(assets / "project.json");
    // Clears only the loaded copy of the project; the file keeps its list.
    if (!options.bootstrapPrefabs) setup.project.bootstrapPrefabs.clear();
    // Without a store from the caller, the set-up keeps its default.
    if (options.prefs) setup.prefs = std::move(options.prefs);
    setup.device.kind = options.device;
    setup.device.language = options.language;
    setup.recordEvents = true;
    // Swallows the printed log; messages can still be read as recorded "log" events.
    setup.logSink = [](const std::string&) {};
    // Must stay last before the move: it can then override anything above, and the set-up is spent
    // afterwards.
    if (adjust) adjust(setup);
    auto engine = std::make_unique<Engine>(std::move(setup));
    RegisterGameTypes(engine->GetTypes());
    RegisterTestTypes(engine->GetTypes());
    return engine;
}

std::string FixtureScene(const std::string& relativeName) {
    return (std::filesystem::path(LEAPLING_TEST_FIXTURES) / (relativeName + ".tmj")).string();
}

void StartScene(Engine& engine, const std::string& relativeName) {
    engine.GetScenes().LoadNow(FixtureScene(relativeName));
    engine.RunFrame(1.0 / 60.0);
}

void RunFrames(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0 / 60.0);
}

std::vector<GameEvent> EventsOfType(Engine& engine, const std::string& type) {
    std::vector<GameEvent> found;
    for (const GameEvent& event : engine.GetEvents().Events()) {
        // Copies the event, so the result does not change as later frames record more.
        if (event.type == type) found.push_back(event);
    }
    return found;
}

}  // namespace leapling::test
