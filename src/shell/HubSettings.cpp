// The settings the hub applies and keeps in the saved state.

#include "shell/UserInterface.h"

#include "camera/CameraBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/save/PreferenceStore.h"
#include "map/SceneNames.h"
#include "shell/SavedState.h"

namespace leapling {

void UserInterface::SetParticles(bool on) {
    particles = on;
    GetEngine().GetPrefs().SetInt(SavedState::kParticlesOff, on ? 0 : 1);
}

void UserInterface::SetCameraZoom(float value) {
    if (currentSceneName == SceneNames::SkinSelection) return;
    GetEngine().GetPrefs().SetFloat(SavedState::kCameraZoom, value);
    const bool menu = currentSceneName == SceneNames::Map || currentSceneName == SceneNames::MainMenu;
    if (!menu && CameraBehaviour::instance) CameraBehaviour::instance->zoomOffset = value;
}

void UserInterface::CallVibration(int ms) { Vibrate(ms); }

void UserInterface::Vibrate(int ms) {
    if (!vibration) return;
    Engine& engine = GetEngine();
    engine.GetInput().Vibrate(ms);
    engine.GetEvents().Record({engine.GetTime().FrameCount(), "vibration", "", {}, static_cast<double>(ms)});
}

}  // namespace leapling
