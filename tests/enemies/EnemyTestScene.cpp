/*
 * Builds the parts enemy scenes share: the interface object whose death count tests read through
 * UserInterface::instance, prefab copies, and floors given by their edges. Services are added
 * separately, so a scene without a player can do without them.
 */
#include "enemies/EnemyTestScene.h"

#include "audio/AudioManager.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "shell/UserInterface.h"

namespace leapling::test {

void EnemyTestScene::AddEnemyServices() {
    GetEngine().GetWorld().CreateObject("Interface").AddComponent<UserInterface>();
    AddSoundsAndEffects({"Death", "Stomp", "Ghost_Dash", "Boss1_Stomp", "Boss1_Jump", "WallRumble", "TurretShot"},
                        {{"Boss1Death", "effects/Boss1Death"}, {"MuzzleFlash", "effects/MuzzleFlash"}});
}

SceneObject& EnemyTestScene::Spawn(const std::string& prefab, Vector2 position) {
    Engine& engine = GetEngine();
    return *engine.Instantiate(engine.GetContent().GetPrefab(prefab), Vector3{position}, {});
}

// Turns edges into a centre and a size: -2 to 8 with top 0 gives centre (3, -0.5) and size (10,
// 1).
SceneObject& EnemyTestScene::AddFloor(float x0, float x1, float top) {
    return AddBlock("Floor", {(x0 + x1) * 0.5f, top - 0.5f}, {x1 - x0, 1.0f});
}

bool FacesLeft(const SceneObject& enemy) { return enemy.GetTransform().Right().x < 0.0f; }

void FaceLeft(SceneObject& enemy) { enemy.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f}); }

}  // namespace leapling::test
