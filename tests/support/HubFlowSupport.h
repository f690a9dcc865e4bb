#pragma once

// Helpers for tests that walk the game's scenes through the hub's fades: the real interface prefab, the real
// minimal scenes in assets/scenes and level fixtures under catalogue names in tests/fixtures/graph.

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace leapling {
class SceneObject;
class Text;
class UserInterface;
}  // namespace leapling

namespace leapling::test {

UserInterface& Hub();

// Loads a scene of assets/scenes by name now and runs one frame.
void StartAssetScene(Engine& engine, const std::string& name);

// Runs frames of 1/60 s for that many seconds of real time (rounded to whole frames).
void RunSeconds(Engine& engine, double seconds);

// Runs frames until the active scene is `name`, then one more so it has started; returns the frames until the
// load, or -1 after `maxSeconds`.
int RunUntilScene(Engine& engine, const std::string& name, double maxSeconds = 10.0);

// A key pressed in one frame and released in the next.
void PressKey(Engine& engine, const char* keyName);

// An interface object shown by its own flag (its parents aside).
bool Shown(const Ref<SceneObject>& object);
// The group of a label (its parent, holding the label and its icon) shown.
bool GroupShown(const Ref<Text>& label);

// How much of the screen the transition picture covers now (its alpha).
float TransitionCover();

// The scenes of the catalogue's gameplay rows in display order: the 35 levels, then the boss stage if asked for.
std::vector<std::string> CatalogueLevels(bool withBossStage);

}  // namespace leapling::test
