#pragma once

#include <functional>
#include <string>
#include <vector>

namespace leapling {

class Component;
class Engine;
class TypeRegistry;

// What the engine's front ends (the window and the headless runner) need from the game without knowing it.
struct GameHooks {
    std::function<void(TypeRegistry&)> registerTypes;
    // The hub component whose fields the headless report shows; may return nullptr.
    std::function<const Component*()> hub;
    // Live reload in the window puts the object with this tag back where it was, moving as it was (none when
    // empty).
    std::string reloadKeepsTag;
    // What a designer should hear of in the scene just loaded (a level without a goal...), one line each; empty
    // when it is sound. `leapling --check` prints it, and the window's live reload shows it.
    std::function<std::vector<std::string>(Engine&)> checkScene;
};

}  // namespace leapling
