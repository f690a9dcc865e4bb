/*
 * Starts one device sign-in and passes the answer to one of two callbacks, which write to the log
 * and, on success, to the hub.
 */
#include "shell/BackendManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "shell/GameServerClient.h"
#include "shell/UserInterface.h"

namespace leapling {

// Defined here because the header only declares GameServerClient, and std::unique_ptr needs the
// complete type to destroy client_.
BackendManager::BackendManager() = default;
BackendManager::~BackendManager() = default;

void BackendManager::OnCreate() { ClaimSingleInstance(instance); }

// A copy that removed itself at creation never starts: this runs once per start of the game, in the first scene.
void BackendManager::OnStart() { SignIn(); }

std::string BackendManager::ReturnMobileID() { return GetEngine().DeviceUniqueId(); }

void BackendManager::SignIn() {
    Engine& engine = GetEngine();
    if (!client_) {
        std::string problem;
        BackendSettings settings =
            GameServerClient::LoadSettings(engine.GetProject().backend, engine.DataFolder(), problem);
        // A settings problem is logged but does not stop the sign-in: the client is still built
        // from the settings returned.
        if (!problem.empty()) engine.Log(problem);
        client_ = std::make_unique<GameServerClient>(engine.GetHttp(), std::move(settings));
    }
    if (client_->IsSignedIn()) return;
    client_->AuthenticateDevice(
        ReturnMobileID(), true, *this,
        [&engine](const SignInResult& result) {
            engine.Log("Backend sign-in succeeded");
            // The hub is looked up when the answer arrives, not when the request is made, and may
            // be absent. Only the engine is captured, by reference, so it must outlive the
            // request.
            UserInterface* hub = UserInterface::instance.Get();
            if (hub != nullptr && hub->playerIDText) hub->playerIDText->text = "ID:" + result.playerId;
            engine.Log("Player ID: " + result.playerId);
        },
        [&engine](const SignInError& error) {
            engine.Log("Backend sign-in failed");
            engine.Log(error.Report());
        });
}

}  // namespace leapling
