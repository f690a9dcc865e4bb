/*
 * Connects the game to an engine that knows none of its classes. One function enters the game's
 * classes in a type registry under text names; the other bundles that function with callbacks for
 * finding the hub and checking the active scene, plus the tag a level reload keeps. Building the
 * bundle registers nothing and looks nothing up: the work happens when a hook is called.
 */
#include "shell/GameTypes.h"

#include "audio/AnimationEventAudio.h"
#include "audio/AudioManager.h"
#include "audio/MusicManager.h"
#include "audio/ParticleManager.h"
#include "camera/BackgroundParallax.h"
#include "camera/CameraArea.h"
#include "camera/CameraBehaviour.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/DialogueTrigger.h"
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
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "map/LevelCheck.h"
#include "map/MapCamera.h"
#include "map/MapCharacter.h"
#include "map/MapLevelInfoManager.h"
#include "map/MapPoint.h"
#include "player/Dash.h"
#include "player/PlayerAnimationEventHandler.h"
#include "player/PlayerMovement.h"
#include "player/PlayerTags.h"
#include "player/SkinManager.h"
#include "player/StageFraming.h"
#include "shell/AssistMark.h"
#include "shell/AssistMenu.h"
#include "shell/BackendManager.h"
#include "shell/BestRunGhost.h"
#include "shell/ButtonMapper.h"
#include "shell/ControlsMenu.h"
#include "shell/DynamicSlider.h"
#include "shell/ElementActivator.h"
#include "shell/FinalScene.h"
#include "shell/FinishLevelMenuItem.h"
#include "shell/GUIMenuEventHandler.h"
#include "shell/MenuFocus.h"
#include "shell/OnScreenButton.h"
#include "shell/SceneSetupCaller.h"
#include "shell/TouchStickArea.h"
#include "shell/TransitionAnimationEventHandler.h"
#include "shell/Translation.h"
#include "shell/UpdateJoystickPosition.h"
#include "shell/UserInterface.h"

namespace leapling {

// Each entry pairs a class, given as the template argument, with a string literal. The two are
// independent: renaming a class in C++ can leave its string alone, while changing a string also
// means changing the scenes and prefabs that use it. The header only forward-declares
// TypeRegistry, so these template calls need the full definition included above.
void RegisterGameTypes(TypeRegistry& types) {
    types.Register<UserInterface>("UserInterface");
    types.Register<SceneSetupCaller>("SceneSetupCaller");
    types.Register<TransitionAnimationEventHandler>("TransitionAnimationEventHandler");
    types.Register<FinalScene>("FinalScene");
    types.Register<GUIMenuEventHandler>("GUIMenuEventHandler");
    // The hub addresses these rows by position in its finishLevelMenuItems list: 0 for finished, 1
    // for time, 2 for coins.
    types.Register<FinishLevelMenuItem>("FinishLevelMenuItem");
    types.Register<ElementActivator>("ElementActivator");
    types.Register<ButtonMapper>("ButtonMapper");
    types.Register<DynamicSlider>("DynamicSlider");
    types.Register<UpdateJoystickPosition>("UpdateJoystickPosition");
    types.Register<Translation>("Translation");
    types.Register<OnScreenButton>("OnScreenButton");
    types.Register<TouchStickArea>("TouchStickArea");
    types.Register<MenuFocus>("MenuFocus");
    types.Register<AssistMenu>("AssistMenu");
    types.Register<AssistMark>("AssistMark");
    types.Register<ControlsMenu>("ControlsMenu");
    types.Register<AudioManager>("AudioManager");
    types.Register<ParticleManager>("ParticleManager");
    types.Register<BackendManager>("BackendManager");
    types.Register<MusicManager>("MusicManager");
    types.Register<AnimationEventAudio>("AnimationEventAudio");
    types.Register<CameraBehaviour>("CameraBehaviour");
    types.Register<CameraArea>("CameraArea");
    types.Register<BackgroundParallax>("BackgroundParallax");
    types.Register<DialogueTrigger>("DialogueTrigger");
    types.Register<DialogueManager>("DialogueManager");
    // The hub samples the hero's position through PlayerMovement::instance while it records a
    // visit; with no instance, no path point is added.
    types.Register<PlayerMovement>("PlayerMovement");
    types.Register<SkinManager>("SkinManager");
    types.Register<StageFraming>("StageFraming");
    types.Register<PlayerAnimationEventHandler>("PlayerAnimationEventHandler");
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
    types.Register<MapPoint>("MapPoint");
    types.Register<MapCharacter>("MapCharacter");
    types.Register<MapCamera>("MapCamera");
    // On the world map the hub reads currentLevelName from this type's instance to choose whose
    // best run to watch.
    types.Register<MapLevelInfoManager>("MapLevelInfoManager");
    // SpawnGhost looks for this component on the object it makes from the ghost prefab, and only
    // then hands it the run to follow.
    types.Register<BestRunGhost>("BestRunGhost");
    types.Register<Enemy>("Enemy");
    types.Register<EnemyAutoDash>("EnemyAutoDash");
    types.Register<Boss1>("Boss1");
    types.Register<Boss1WallAnimationEventHandler>("Boss1WallAnimationEventHandler");
}

GameHooks MakeGameHooks() {
    GameHooks hooks;
    // The function itself is stored, not its result, so whoever calls the hook supplies the
    // registry to fill.
    hooks.registerTypes = RegisterGameTypes;
    // The instance is read at each call and not captured here, so the hook can be built before a
    // hub exists. The raw pointer passes on no ownership.
    hooks.hub = []() -> const Component* { return UserInterface::instance.Get(); };
    // Saving a level in Tiled reloads it around the hero, who stays where the designer was testing.
    hooks.reloadKeepsTag = std::string(PlayerTags::Player);
    // Gives one line of text per problem, in the order the check yields them: three problems make
    // three strings, none makes an empty vector. Plain strings spare the caller the LevelCheck
    // types.
    hooks.checkScene = [](Engine& engine) {
        std::vector<std::string> lines;
        // The name comes from the scene manager because the hub's currentSceneName can differ from
        // the active scene: it is cleared before a replay loads and set to the closing scene while
        // the boss stage is still being left.
        for (const LevelCheck::Problem& problem :
             LevelCheck::Run(engine.GetWorld(), engine.GetScenes().ActiveSceneName())) {
            lines.push_back(LevelCheck::Describe(problem));
        }
        return lines;
    };
    return hooks;
}

}  // namespace leapling
