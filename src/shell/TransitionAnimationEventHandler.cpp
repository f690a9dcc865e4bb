/*
 * Registers two methods under names that animation events can call and passes both calls on to the
 * hub, doing nothing when there is none.
 */
#include "shell/TransitionAnimationEventHandler.h"

#include "shell/UserInterface.h"

namespace leapling {

void TransitionAnimationEventHandler::Reflect(TypeBuilder<TransitionAnimationEventHandler>& type) {
    type.Method("RestartScene", &TransitionAnimationEventHandler::RestartScene)
        .Method("LoadNextScene", &TransitionAnimationEventHandler::LoadNextScene);
}

void TransitionAnimationEventHandler::RestartScene() {
    // Uses the hub's own entry for restarts that come from a transition, which is separate from
    // RestartScene.
    if (UserInterface::instance) UserInterface::instance->RestartSceneFromTransition();
}

void TransitionAnimationEventHandler::LoadNextScene() {
    if (UserInterface::instance) UserInterface::instance->LoadNextScene();
}

}  // namespace leapling
