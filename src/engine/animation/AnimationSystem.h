#pragma once

#include "engine/core/Ref.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace leapling {

class Animator;
class AnimatorController;
class Engine;

// Advances every live animator once a frame, after the routines and before the late frame updates, and keeps
// the animator files loaded so far.
class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Advance();

    // NAME.json in the active scene's folder, else in assets/animators. Throws ContentError.
    std::shared_ptr<const AnimatorController> GetController(const std::string& name);

private:
    Engine& engine_;
    std::vector<Ref<Animator>> animators_;
    std::map<std::filesystem::path, std::shared_ptr<const AnimatorController>> controllers_;
};

}  // namespace leapling
