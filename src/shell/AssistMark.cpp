/*
 * Shows or hides the badge each frame from the hub's current scene and assists, keeping no state
 * of its own.
 */
#include "shell/AssistMark.h"

#include "engine/core/SceneObject.h"
#include "map/LEVELS_INFO.h"
#include "shell/UserInterface.h"

namespace leapling {

void AssistMark::Reflect(TypeBuilder<AssistMark>& type) { type.Field("badge", &AssistMark::badge); }

void AssistMark::OnFrame() {
    if (!badge) return;
    const UserInterface* hub = UserInterface::instance.Get();
    const LevelInfo* row = hub != nullptr ? LEVELS_INFO::Get(hub->currentSceneName) : nullptr;
    const bool shown = row != nullptr && row->gameplayLevel && hub->Assists().Any();
    // A scene without a row in the level table counts as no level, so the badge goes off there.
    if (badge->IsActiveSelf() != shown) badge->SetActive(shown);
}

}  // namespace leapling
