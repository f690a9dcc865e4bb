#include "player/SkinManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/save/PreferenceStore.h"
#include "map/SceneNames.h"
#include "shell/SavedState.h"
#include "shell/UserInterface.h"

namespace leapling {

namespace {

// A menu's back button of the input settings (Escape, Backspace, the gamepad's east) leaves the skin selection.
constexpr const char* kBackButton = "Cancel";

}  // namespace

void SkinManager::Reflect(TypeBuilder<SkinManager>& type) {
    type.Field("skins", &SkinManager::skins)
        .Field("firstSkinUIButton", &SkinManager::firstSkinUIButton)
        .Method("SetSkin", &SkinManager::SetSkin)
        .Method("EnableAnimation", &SkinManager::EnableAnimation);
}

bool SkinManager::InSkinSelection() const {
    return UserInterface::instance && UserInterface::instance->currentSceneName == SceneNames::SkinSelection;
}

void SkinManager::OnStart() {
    if (UserInterface::instance) UserInterface::instance->SceneSetup();
    if (InSkinSelection()) {
        UserInterface::instance->SelectGameObject(firstSkinUIButton.Get());
        return;
    }
    // No skin chosen yet reads as the empty name, which no skin of the game carries.
    const std::string chosen = GetEngine().GetPrefs().GetString(SavedState::kSkinName);
    for (const Ref<SceneObject>& skin : skins) {
        if (skin) skin->SetActive(skin->Name() == chosen);
    }
}

void SkinManager::OnFrame() {
    if (!InSkinSelection()) return;
    Input& input = GetEngine().GetInput();
    if (!input.ButtonDown(kBackButton)) return;
    GetEngine().GetTime().SetTimeScale(1.0f);
    // Straight back to the title screen, without a fade; the hub's back operation brings the title screen's
    // background and texts back and waits for a key again, as the back button does.
    UserInterface& hub = *UserInterface::instance;
    hub.SetPreviousSceneName(std::string(SceneNames::MainMenu));
    hub.LoadPreviousScene();
    if (hub.backButton) hub.backButton->SetActive(false);
}

void SkinManager::SetSkin(const std::string& skinName) {
    GetEngine().GetPrefs().SetString(SavedState::kSkinName, skinName);
    if (!UserInterface::instance) return;
    UserInterface& hub = *UserInterface::instance;
    hub.SetPreviousSceneName(std::string(SceneNames::SkinSelection));
    hub.CallFadeOut();
    if (hub.backButton) hub.backButton->SetActive(false);
}

void SkinManager::EnableAnimation(const std::string& skinName) {
    for (const Ref<SceneObject>& skin : skins) {
        if (!skin) continue;
        if (Animator* animator = skin->GetComponent<Animator>()) animator->SetBool("Animate", skin->Name() == skinName);
    }
}

}  // namespace leapling
