/*
 * Applies the saved skin name in one of two ways, chosen by the hub's current scene name: in the
 * skin selection it decides which button gets the focus, elsewhere which skin object is active.
 * The preference under `kSkinName` links the two, written by `SetSkin` and read back by `OnStart`.
 */
#include "player/SkinManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/save/PreferenceStore.h"
#include "map/SceneNames.h"
#include "shell/SavedState.h"
#include "shell/UserInterface.h"

namespace leapling {

void SkinManager::Reflect(TypeBuilder<SkinManager>& type) {
    type.Field("skins", &SkinManager::skins)
        .Field("skinUIButtons", &SkinManager::skinUIButtons)
        .Field("firstSkinUIButton", &SkinManager::firstSkinUIButton)
        .Method("SetSkin", &SkinManager::SetSkin)
        .Method("EnableAnimation", &SkinManager::EnableAnimation);
}

bool SkinManager::InSkinSelection() const {
    return UserInterface::instance && UserInterface::instance->currentSceneName == SceneNames::SkinSelection;
}

void SkinManager::OnStart() {
    if (UserInterface::instance) UserInterface::instance->SceneSetup();
    // No skin chosen yet reads as the empty name, which no skin of the game carries.
    const std::string chosen = GetEngine().GetPrefs().GetString(SavedState::kSkinName);
    if (InSkinSelection()) {
        // The fallback stays when no name matches or the matching slot has no button. The lists
        // pair by index up to the shorter one: with 5 skins and 4 buttons, the fifth skin is never
        // looked at.
        SceneObject* focus = firstSkinUIButton.Get();
        for (size_t i = 0; i < skins.size() && i < skinUIButtons.size(); ++i) {
            if (skins[i] && skins[i]->Name() == chosen && skinUIButtons[i]) focus = skinUIButtons[i].Get();
        }
        // No null check is needed here, because `InSkinSelection` is true only while the hub
        // exists.
        UserInterface::instance->SelectGameObject(focus);
        return;
    }
    for (const Ref<SceneObject>& skin : skins) {
        if (skin) skin->SetActive(skin->Name() == chosen);
    }
}

void SkinManager::SetSkin(const std::string& skinName) {
    // Stored before the hub check, so the choice is kept even when there is no hub to fade out.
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
