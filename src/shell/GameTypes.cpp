#include "shell/GameTypes.h"

#include "audio/AudioManager.h"
#include "audio/ParticleManager.h"
#include "camera/CameraArea.h"
#include "camera/CameraBehaviour.h"
#include "engine/TypeRegistry.h"
#include "player/PlayerMovement.h"
#include "shell/SceneSetupCaller.h"
#include "shell/UserInterface.h"

namespace leapling {

void RegisterGameTypes(TypeRegistry& types) {
    types.Register<UserInterface>("UserInterface");
    types.Register<SceneSetupCaller>("SceneSetupCaller");
    types.Register<AudioManager>("AudioManager");
    types.Register<ParticleManager>("ParticleManager");
    types.Register<CameraBehaviour>("CameraBehaviour");
    types.Register<CameraArea>("CameraArea");
    types.Register<PlayerMovement>("PlayerMovement");
}

GameHooks MakeGameHooks() {
    GameHooks hooks;
    hooks.registerTypes = RegisterGameTypes;
    hooks.hub = []() -> const Component* { return UserInterface::instance.Get(); };
    return hooks;
}

}  // namespace leapling
