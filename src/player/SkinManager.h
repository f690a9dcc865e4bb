#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>
#include <vector>

namespace leapling {

class SceneObject;

// The hero's looks. In the skin selection scene the skin objects are previews: their buttons animate one
// (`EnableAnimation`) and choose it (`SetSkin`), which saves the name and fades out to the next scene; the focus
// starts on the button of the skin worn now, and Back (the interface's back button and its keys) returns to the
// title screen. In every other scene the skin objects are parts of the character, and only the one named as saved
// is switched on.
class SkinManager : public Component {
public:
    // Each object's name is its skin's name.
    std::vector<Ref<SceneObject>> skins;
    // The buttons that choose each skin, in the order of `skins`: the one of the skin worn gets the keyboard and
    // gamepad focus when the skin selection opens.
    std::vector<Ref<SceneObject>> skinUIButtons;
    // Gets the focus when no skin is worn yet.
    Ref<SceneObject> firstSkinUIButton;

    static void Reflect(TypeBuilder<SkinManager>& type);

    void OnStart() override;

    // Saves the choice and leaves the skin selection.
    void SetSkin(const std::string& skinName);
    // Runs the preview of `skinName` and stills the others.
    void EnableAnimation(const std::string& skinName);

private:
    bool InSkinSelection() const;
};

}  // namespace leapling
