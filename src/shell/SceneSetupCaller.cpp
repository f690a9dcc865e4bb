/*
 * Passes the component's start on to the hub's SceneSetup, if there is a hub.
 */
#include "shell/SceneSetupCaller.h"

#include "shell/UserInterface.h"

namespace leapling {

void SceneSetupCaller::OnStart() {
    if (UserInterface::instance) UserInterface::instance->SceneSetup();
}

}  // namespace leapling
