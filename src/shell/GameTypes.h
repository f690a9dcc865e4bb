#pragma once

#include "engine/core/GameHooks.h"

namespace leapling {

class TypeRegistry;

// Registers every component and record type of the game under the name scenes and prefabs use.
void RegisterGameTypes(TypeRegistry& types);

// What the window and the headless runner need of the game: its types and its hub.
GameHooks MakeGameHooks();

}  // namespace leapling
