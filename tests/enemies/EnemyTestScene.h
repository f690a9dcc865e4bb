#pragma once

// Scenes for the enemy tests: the element test scene (the game's project, code-built blocks and player) with the
// shipped enemy prefabs placed in it, and a hub, sound player and effect spawner that know the names enemies use.

#include "elements/ElementTestScene.h"

#include <string>

namespace leapling {
class Enemy;
}

namespace leapling::test {

class EnemyTestScene : public ElementTestScene {
public:
    // The hub, a sound player that knows the player's and the enemies' sounds and a spawner that knows
    // "Boss1Death".
    void AddEnemyServices();
    // A copy of a shipped prefab (`enemies/Walker`, ...) at a position.
    SceneObject& Spawn(const std::string& prefab, Vector2 position);
    // A floor block on the "Ground" layer from x0 to x1 whose top is at `top`, one unit deep.
    SceneObject& AddFloor(float x0, float x1, float top);
};

// Whether an enemy faces left (turned 180 degrees about the vertical axis).
bool FacesLeft(const SceneObject& enemy);
void FaceLeft(SceneObject& enemy);

}  // namespace leapling::test
