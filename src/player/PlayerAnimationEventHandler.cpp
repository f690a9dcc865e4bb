/*
 * Answers the animation's footstep event with a sound and a vibration, each skipped on its own
 * when its manager is absent.
 */
#include "player/PlayerAnimationEventHandler.h"

#include "audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "shell/UserInterface.h"

namespace leapling {

namespace {

constexpr const char* kStepSound = "Step";
constexpr float kLowestStepPitch = 0.9f;
constexpr float kHighestStepPitch = 1.1f;
constexpr int kStepVibrationMs = 10;

}  // namespace

void PlayerAnimationEventHandler::Reflect(TypeBuilder<PlayerAnimationEventHandler>& type) {
    // The event finds the method by this text, so renaming it here silences the steps.
    type.Method("PlayStepSound", &PlayerAnimationEventHandler::PlayStepSound);
}

void PlayerAnimationEventHandler::PlayStepSound() {
    if (AudioManager::instance) {
        // Set before playing, so this step already sounds up to a tenth lower or higher.
        AudioManager::instance->SetPitch(kStepSound,
                                         GetEngine().GetRandom().Range(kLowestStepPitch, kHighestStepPitch));
        AudioManager::instance->PlaySound(kStepSound);
    }
    if (UserInterface::instance) UserInterface::instance->Vibrate(kStepVibrationMs);
}

}  // namespace leapling
