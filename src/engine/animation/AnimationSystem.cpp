#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace leapling {

void AnimationSystem::Add(Animator& animator) {
    if (animator.listing_ != 0) return;
    animator.listing_ = ++lastListing_;
    animators_.push_back({&animator, animator.listing_});
}

// Its entry stays behind until the end of the next pass; a new listing gives it a new entry at the end.
void AnimationSystem::Remove(Animator& animator) { animator.listing_ = 0; }

bool AnimationSystem::Stands(const Entry& entry) const {
    const Animator* animator = entry.animator.Get();
    return animator != nullptr && animator->listing_ == entry.listing;
}

void AnimationSystem::Advance() {
    const Time& time = engine_.GetTime();
    // Events may switch animators on or off; those added during the pass play from the next frame. One destroyed
    // during the pass keeps its memory until the frame ends, as the world's passes rely on too.
    playing_.clear();
    for (const Entry& entry : animators_) {
        if (Stands(entry)) playing_.push_back(entry.animator.Get());
    }
    for (Animator* animator : playing_) {
        if (!animator->IsAlive() || !animator->IsActiveAndEnabled()) continue;
        animator->Advance(animator->unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
    }
    std::erase_if(animators_, [this](const Entry& entry) { return !Stands(entry); });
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
