/*
 * Exposes two methods by name and passes the text each receives on to the user interface or the
 * audio manager, keeping no state of its own.
 */
#include "enemies/Boss1WallAnimationEventHandler.h"

#include "audio/AudioManager.h"
#include "shell/UserInterface.h"

namespace leapling {

void Boss1WallAnimationEventHandler::Reflect(TypeBuilder<Boss1WallAnimationEventHandler>& type) {
    type.Method("CallCameraShake", &Boss1WallAnimationEventHandler::CallCameraShake)
        .Method("CallAudio", &Boss1WallAnimationEventHandler::CallAudio);
}

void Boss1WallAnimationEventHandler::CallCameraShake(const std::string& animationName) {
    // Without a user interface the shake is skipped.
    if (UserInterface::instance) UserInterface::instance->TriggerCameraShake(animationName);
}

void Boss1WallAnimationEventHandler::CallAudio(const std::string& audioName) { AudioManager::Play(audioName); }

}  // namespace leapling
