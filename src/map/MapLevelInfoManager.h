#pragma once

#include "engine/content/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>
#include <vector>

namespace leapling {

class Image;
class Text;

// The world map's level panel on the hub's long-lived interface: the selected level's title, best time, best
// coin count and deaths, and the button that enters it. The map character tells it which level is selected;
// every scene set-up hides it.
class MapLevelInfoManager : public Component {
public:
    inline static Ref<MapLevelInfoManager> instance;

    std::string currentLevelDisplayName;
    // The selected level's scene name: the map point's name.
    std::string currentLevelName;
    Ref<SceneObject> levelInfoMenu;
    Ref<SceneObject> playButton;
    // Plays the selected level's best run; shown only when it has one.
    Ref<SceneObject> watchButton;
    Ref<Text> timeText;
    Ref<Text> coinText;
    Ref<Text> deathCountText;
    Ref<Text> levelNameText;
    // The level's medals, one picture each: the first as many as the level's best medal count show `medalSprite`,
    // the rest `noMedalSprite`.
    std::vector<Ref<Image>> medals;
    Sprite medalSprite;
    Sprite noMedalSprite;
    // Menus that open over the map (the settings): while one is up the panel steps out of the way.
    std::vector<Ref<SceneObject>> coveringMenus;

    static void Reflect(TypeBuilder<MapLevelInfoManager>& type);

    void OnStart() override;

    // Redraws the panel for the selected level; shown only while the hub is on the map.
    void Refresh();
    // Hides the panel and its play button.
    void DisableUI();

private:
    void FocusPlayButton();
    void ShowMedals(int count);
    bool Covered() const;
};

}  // namespace leapling
