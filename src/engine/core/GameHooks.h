#pragma once

#include <functional>

namespace leapling {

class Component;
class TypeRegistry;

// What the engine's front ends (the window and the headless runner) need from the game without knowing it.
struct GameHooks {
    std::function<void(TypeRegistry&)> registerTypes;
    // The hub component whose fields the headless report shows; may return nullptr.
    std::function<const Component*()> hub;
};

}  // namespace leapling
