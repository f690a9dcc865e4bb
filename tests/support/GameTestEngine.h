#pragma once

// Scaffolding for the game's tests: an engine with the real project, the real assets and every game type, so
// tests run the shipped prefabs (the interface with the hub, the camera, the player) in small fixture scenes.

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace leapling::test {

struct GameEngineOptions {
    DeviceKind device = DeviceKind::Desktop;
    std::string language = "en";
    std::unique_ptr<PreferenceStore> prefs;
    // Off: none of the project's bootstrap prefabs (hub, sound player, particle spawner), for tests that add
    // only the ones they need.
    bool bootstrapPrefabs = true;
};

std::unique_ptr<Engine> MakeGameEngine(GameEngineOptions options = {});
// The same, with `adjust` changing the set-up last (a game server, a data folder).
std::unique_ptr<Engine> MakeGameEngine(GameEngineOptions options, const std::function<void(EngineSetup&)>& adjust);

// The path of a fixture scene under tests/fixtures: "shell/Level1" → …/shell/Level1.tmj (scene "Level1").
std::string FixtureScene(const std::string& relativeName);

// Loads a fixture scene now and runs one frame, so its objects have started.
void StartScene(Engine& engine, const std::string& relativeName);

// Runs `frames` frames of 1/60 s.
void RunFrames(Engine& engine, int frames);

// The events of one type, in order.
std::vector<GameEvent> EventsOfType(Engine& engine, const std::string& type);

}  // namespace leapling::test
