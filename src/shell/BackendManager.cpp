#include "shell/BackendManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "shell/GameServerClient.h"
#include "shell/UserInterface.h"

namespace leapling {

BackendManager::BackendManager() = default;
BackendManager::~BackendManager() = default;

void BackendManager::OnCreate() { ClaimSingleInstance(instance); }

void BackendManager::OnStart() {
    // A copy that removed itself at creation never starts; the survivor starts once, in the first scene.
    if (instance.Get() != this) return;
    SignIn();
}

std::string BackendManager::ReturnMobileID() { return GetEngine().DeviceUniqueId(); }

void BackendManager::SignIn() {
    Engine& engine = GetEngine();
    if (client_ && client_->IsSignedIn()) return;
    if (!client_) {
        std::string problem;
        BackendSettings settings =
            GameServerClient::LoadSettings(engine.GetProject().backend, engine.DataFolder(), problem);
        if (!problem.empty()) engine.Log(problem);
        client_ = std::make_unique<GameServerClient>(engine.GetHttp(), std::move(settings));
    }
    client_->AuthenticateDevice(
        ReturnMobileID(), true, *this,
        [&engine](const SignInResult& result) {
            engine.Log("Backend sign-in succeeded");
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
