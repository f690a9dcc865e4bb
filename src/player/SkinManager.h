#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>
#include <vector>

namespace leapling {

class SceneObject;

// The hero's looks. In the skin selection scene the skin objects are previews: their buttons animate one
// (`EnableAnimation`) and choose it (`SetSkin`), which saves the name and fades out to the next scene. In every
// other scene the skin objects are parts of the character, and only the one named as saved is switched on.
class SkinManager : public Component {
public:
    // Each object's name is its skin's name.
    std::vector<Ref<SceneObject>> skins;
    // Gets the keyboard and gamepad focus when the skin selection opens.
    Ref<SceneObject> firstSkinUIButton;

    static void Reflect(TypeBuilder<SkinManager>& type);

    void OnStart() override;
    void OnFrame() override;

    // Saves the choice and leaves the skin selection.
    void SetSkin(const std::string& skinName);
    // Runs the preview of `skinName` and stills the others.
    void EnableAnimation(const std::string& skinName);

private:
    bool InSkinSelection() const;
};

}  // namespace leapling
