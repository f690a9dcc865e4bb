#pragma once

#include <functional>
#include <string>

namespace leapling {

class Component;
class TypeRegistry;

// What the engine's front ends (the window and the headless runner) need from the game without knowing it.
struct GameHooks {
    std::function<void(TypeRegistry&)> registerTypes;
    // The hub component whose fields the headless report shows; may return nullptr.
    std::function<const Component*()> hub;
    // Live reload in the window puts the object with this tag back where it was, moving as it was (none when
    // empty).
    std::string reloadKeepsTag;
};

}  // namespace leapling
