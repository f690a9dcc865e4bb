#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"

#include <vector>

namespace leapling {

class Image;
class Text;

// One row of the finish-level menu: its pictures and labels take the "on" colours and its check mark shows
// once the row's medal is earned.
class FinishLevelMenuItem : public Component {
public:
    Ref<SceneObject> checkmark;
    std::vector<Ref<Image>> primaryImages;
    std::vector<Ref<Text>> primaryTexts;
    Color primaryOffColor{0.5f, 0.5f, 0.5f, 1.0f};
    Color primaryOnColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Ref<Image>> secondaryImages;
    std::vector<Ref<Text>> secondaryTexts;
    Color secondaryOffColor{0.5f, 0.5f, 0.5f, 1.0f};
    Color secondaryOnColor{1.0f, 1.0f, 1.0f, 1.0f};

    static void Reflect(TypeBuilder<FinishLevelMenuItem>& type);

    void SetAllOn();
    void SetAllOff();
    void SetPrimaryOn();
    void SetPrimaryOff();
    void SetSecondaryOn();
    void SetSecondaryOff();
};

}  // namespace leapling
