#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace leapling {

void AnimationSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    std::erase_if(animators_, [&](const Ref<Animator>& entry) { return !entry || entry.Get() == &animator; });
}

void AnimationSystem::Advance() {
    const Time& time = engine_.GetTime();
    // Events may switch animators on or off; those added during the pass play from the next frame. One destroyed
    // during the pass keeps its memory until the frame ends, as the world's passes rely on too.
    playing_.clear();
    for (const Ref<Animator>& entry : animators_) {
        if (Animator* animator = entry.Get()) playing_.push_back(animator);
    }
    for (Animator* animator : playing_) {
        if (!animator->IsAlive() || !animator->IsActiveAndEnabled()) continue;
        animator->Advance(animator->unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
    }
    std::erase_if(animators_, [](const Ref<Animator>& entry) { return !entry; });
}

std::shared_ptr<const AnimatorController> AnimationSystem::GetController(const std::string& name) {
    const std::filesystem::path file = engine_.GetContent().FindContentFile(name, "animators", "animator");
    if (const auto cached = controllers_.find(file); cached != controllers_.end()) return cached->second;
    auto controller = AnimatorController::Load(file, engine_.GetTypes());
    controllers_.emplace(file, controller);
    return controller;
}

std::vector<std::filesystem::path> AnimationSystem::LoadedFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& [file, controller] : controllers_) files.push_back(file);
    return files;
}

}  // namespace leapling
