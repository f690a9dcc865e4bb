#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

#include <memory>
#include <string>

namespace leapling {

class GameServerClient;

// Signs the player in to the online game server once per start, anonymously by this installation's device id,
// and shows the player id the server returns on the hub's `playerIDText`. Nothing in play depends on it: a
// failure is logged and changes nothing. Long-lived: the first one survives scene loads, later copies remove
// themselves.
class BackendManager : public Component {
public:
    inline static Ref<BackendManager> instance;

    BackendManager();
    ~BackendManager() override;

    static void Reflect(TypeBuilder<BackendManager>& type) { type.SingleInstance(); }

    void OnCreate() override;
    void OnStart() override;

    // The device id the sign-in uses.
    std::string ReturnMobileID();

private:
    void SignIn();

    // The game server's client: the sign-in's own state (whether a player is signed in).
    std::unique_ptr<GameServerClient> client_;
};

}  // namespace leapling
