#include "shell/GameTypes.h"

#include "engine/TypeRegistry.h"

namespace leapling {

void RegisterGameTypes(TypeRegistry& types) { (void)types; }

GameHooks MakeGameHooks() {
    GameHooks hooks;
    hooks.registerTypes = RegisterGameTypes;
    hooks.hub = []() -> const Component* { return nullptr; };
    return hooks;
}

}  // namespace leapling
