/*
 * Fills the map's level panel from the saved results and the catalogue row of one level, and shows
 * it only on the map with no menu over it. The caller sets the level's name and display name first
 * and then calls Refresh, which reads everything anew, so the panel keeps no copy of the results.
 * The same call gives the play button the focus when no usable widget has it.
 */
#include "map/MapLevelInfoManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "map/LEVELS_INFO.h"
#include "map/SceneNames.h"
#include "shell/InterfaceWidgets.h"
#include "shell/SavedState.h"
#include "shell/Translation.h"
#include "shell/UserInterface.h"

#include <algorithm>

namespace leapling {

using namespace InterfaceWidgets;

void MapLevelInfoManager::Reflect(TypeBuilder<MapLevelInfoManager>& type) {
    type.SingleInstance();
    type.Field("levelInfoMenu", &MapLevelInfoManager::levelInfoMenu)
        .Field("playButton", &MapLevelInfoManager::playButton)
        .Field("watchButton", &MapLevelInfoManager::watchButton)
        .Field("timeText", &MapLevelInfoManager::timeText)
        .Field("coinText", &MapLevelInfoManager::coinText)
        .Field("deathCountText", &MapLevelInfoManager::deathCountText)
        .Field("levelNameText", &MapLevelInfoManager::levelNameText)
        .Field("medals", &MapLevelInfoManager::medals)
        .Field("medalSprite", &MapLevelInfoManager::medalSprite)
        .Field("noMedalSprite", &MapLevelInfoManager::noMedalSprite)
        .Field("coveringMenus", &MapLevelInfoManager::coveringMenus)
        .State("currentLevelDisplayName", &MapLevelInfoManager::currentLevelDisplayName)
        .State("currentLevelName", &MapLevelInfoManager::currentLevelName)
        .Method("Refresh", &MapLevelInfoManager::Refresh)
        .Method("DisableUI", &MapLevelInfoManager::DisableUI);
}

// Set at start rather than at creation, so code that runs earlier may find no panel. A later panel
// replaces an earlier one.
void MapLevelInfoManager::OnStart() { instance = this; }

bool MapLevelInfoManager::Covered() const {
    // Unset entries are skipped, and a menu under an inactive parent does not count as covering.
    return std::any_of(coveringMenus.begin(), coveringMenus.end(),
                       [](const Ref<SceneObject>& menu) { return menu && menu->IsActiveInHierarchy(); });
}

// The map character refreshes the panel every frame it stands still, so a covering menu hides it at once and its
// closing brings it back.
void MapLevelInfoManager::Refresh() {
    const bool onMap =
        UserInterface::instance && UserInterface::instance->currentSceneName == SceneNames::Map && !Covered();
    SetShown(levelInfoMenu, onMap);
    SetShown(playButton, onMap);
    // onMap already implies that the hub exists, so testing it first is what allows the
    // dereference after it.
    SetShown(watchButton, onMap && UserInterface::instance->HasBestRun(currentLevelName));
    if (onMap) FocusPlayButton();
    // The texts are written even while the panel is hidden.
    SetText(levelNameText, Translation::CatalogueTitle(currentLevelDisplayName, GetEngine().GetDevice().language));
    const PreferenceStore& prefs = GetEngine().GetPrefs();
    SetText(timeText, UserInterface::FormatValueToTime(prefs.GetFloat(SavedState::RecordKey(currentLevelName))));
    const LevelInfo* row = LEVELS_INFO::Get(currentLevelName);
    // A name without a row counts as 0 coins, which hides the coin group below. Otherwise 7 saved
    // coins of 20 read "7/20".
    const int totalCoins = row != nullptr ? row->totalCoins : 0;
    SetText(coinText,
            std::to_string(prefs.GetInt(SavedState::CollectedCoinsKey(currentLevelName))) + "/" +
                std::to_string(totalCoins));
    SetText(deathCountText, "x" + std::to_string(prefs.GetInt(SavedState::DeathCountKey(currentLevelName))));
    SetGroupShown(coinText, totalCoins > 0);
    ShowMedals(prefs.GetInt(SavedState::StarsKey(currentLevelName)));
}

void MapLevelInfoManager::ShowMedals(int count) {
    for (size_t i = 0; i < medals.size(); ++i) {
        // The index is cast to int so that a negative count lights nothing; an unsigned comparison
        // would light every slot. A count of 2 with three slots fills the first two, and a count
        // above the number of slots fills them all.
        if (medals[i]) medals[i]->sprite = static_cast<int>(i) < count ? medalSprite : noMedalSprite;
    }
}

void MapLevelInfoManager::FocusPlayButton() {
    // Keys and gamepads enter the level through the play button (Return, the gamepad's south button): it takes
    // the focus whenever no usable widget has it. Its neighbours are itself, so walking never moves the focus.
    if (!playButton) return;
    UiSystem& ui = GetEngine().GetUi();
    const Selectable* focus = ui.Selected();
    // A usable widget keeps its focus, so repeated refreshes do not pull the player away from it.
    // A focused widget that has become unusable is replaced.
    if (focus != nullptr && focus->IsUsable()) return;
    if (Selectable* button = playButton->GetComponent<Selectable>()) ui.Select(button);
}

// Hides the panel at once, whatever the scene. It sets no lasting flag, so the next Refresh on an
// uncovered map shows the panel again.
void MapLevelInfoManager::DisableUI() {
    SetShown(levelInfoMenu, false);
    SetShown(playButton, false);
    SetShown(watchButton, false);
}

}  // namespace leapling
