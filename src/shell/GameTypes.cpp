#include "shell/GameTypes.h"

#include "audio/AudioManager.h"
#include "audio/ParticleManager.h"
#include "camera/CameraArea.h"
#include "camera/CameraBehaviour.h"
#include "elements/BlinkSpriteRenderer.h"
#include "elements/Bullet.h"
#include "elements/CrackingBlock.h"
#include "elements/Fan.h"
#include "elements/JumpOrb.h"
#include "elements/Jumper.h"
#include "elements/MovingPlatform.h"
#include "elements/ReactToCrackingBlock.h"
#include "elements/ReactToFan.h"
#include "elements/ReactToJumper.h"
#include "elements/ReactToPlatform.h"
#include "elements/ReactToTeleportPad.h"
#include "elements/ReactToWater.h"
#include "elements/Shooting.h"
#include "elements/SimpleRotation.h"
#include "elements/StartAnimatorWithRandomDelay.h"
#include "elements/TeleportPad.h"
#include "enemies/Boss1.h"
#include "enemies/Boss1WallAnimationEventHandler.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAutoDash.h"
#include "engine/reflect/TypeRegistry.h"
#include "player/Dash.h"
#include "player/PlayerMovement.h"
#include "shell/BackendManager.h"
#include "shell/FinalScene.h"
#include "shell/FinishLevelMenuItem.h"
#include "shell/GUIMenuEventHandler.h"
#include "shell/SceneSetupCaller.h"
#include "shell/TransitionAnimationEventHandler.h"
#include "shell/UserInterface.h"

namespace leapling {

void RegisterGameTypes(TypeRegistry& types) {
    types.Register<UserInterface>("UserInterface");
    types.Register<SceneSetupCaller>("SceneSetupCaller");
    types.Register<TransitionAnimationEventHandler>("TransitionAnimationEventHandler");
    types.Register<FinalScene>("FinalScene");
    types.Register<GUIMenuEventHandler>("GUIMenuEventHandler");
    types.Register<FinishLevelMenuItem>("FinishLevelMenuItem");
    types.Register<AudioManager>("AudioManager");
    types.Register<ParticleManager>("ParticleManager");
    types.Register<BackendManager>("BackendManager");
    types.Register<CameraBehaviour>("CameraBehaviour");
    types.Register<CameraArea>("CameraArea");
    types.Register<PlayerMovement>("PlayerMovement");
    types.Register<Jumper>("Jumper");
    types.Register<ReactToJumper>("ReactToJumper");
    types.Register<JumpOrb>("JumpOrb");
    types.Register<Fan>("Fan");
    types.Register<ReactToFan>("ReactToFan");
    types.Register<ReactToWater>("ReactToWater");
    types.Register<Dash>("Dash");
    types.Register<TeleportPad>("TeleportPad");
    types.Register<ReactToTeleportPad>("ReactToTeleportPad");
    types.Register<Shooting>("Shooting");
    types.Register<Bullet>("Bullet");
    types.Register<BlinkSpriteRenderer>("BlinkSpriteRenderer");
    types.Register<SimpleRotation>("SimpleRotation");
    types.Register<StartAnimatorWithRandomDelay>("StartAnimatorWithRandomDelay");
    types.Register<MovingPlatform>("MovingPlatform");
    types.Register<ReactToPlatform>("ReactToPlatform");
    types.Register<CrackingBlock>("CrackingBlock");
    types.Register<ReactToCrackingBlock>("ReactToCrackingBlock");
    types.Register<Enemy>("Enemy");
    types.Register<EnemyAutoDash>("EnemyAutoDash");
    types.Register<Boss1>("Boss1");
    types.Register<Boss1WallAnimationEventHandler>("Boss1WallAnimationEventHandler");
}

GameHooks MakeGameHooks() {
    GameHooks hooks;
    hooks.registerTypes = RegisterGameTypes;
    hooks.hub = []() -> const Component* { return UserInterface::instance.Get(); };
    return hooks;
}

}  // namespace leapling
