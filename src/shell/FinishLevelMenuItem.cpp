/*
 * Recolours one menu row between its on and off looks. The row has a primary and a secondary group
 * of images and texts, each with its own pair of colours, and the setters for both groups go
 * through `Tint`. The check mark belongs to neither group and follows only `SetAllOn` and
 * `SetAllOff`. No on or off state is stored: the colours last set are the state.
 */
#include "shell/FinishLevelMenuItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/InterfaceWidgets.h"

namespace leapling {

namespace {

void Tint(const std::vector<Ref<Image>>& images, const std::vector<Ref<Text>>& texts, const Color& color) {
    for (const Ref<Image>& image : images) {
        // An empty reference in the list is skipped, so a row with a slot left unfilled still
        // colours the rest.
        if (image) image->color = color;
    }
    for (const Ref<Text>& text : texts) {
        if (text) text->color = color;
    }
}

}  // namespace

// The setters are registered by name beside the fields, so they can be reached through reflection
// as well as from C++.
void FinishLevelMenuItem::Reflect(TypeBuilder<FinishLevelMenuItem>& type) {
    type.Field("checkmark", &FinishLevelMenuItem::checkmark)
        .Field("primaryImages", &FinishLevelMenuItem::primaryImages)
        .Field("primaryTexts", &FinishLevelMenuItem::primaryTexts)
        .Field("primaryOffColor", &FinishLevelMenuItem::primaryOffColor)
        .Field("primaryOnColor", &FinishLevelMenuItem::primaryOnColor)
        .Field("secondaryImages", &FinishLevelMenuItem::secondaryImages)
        .Field("secondaryTexts", &FinishLevelMenuItem::secondaryTexts)
        .Field("secondaryOffColor", &FinishLevelMenuItem::secondaryOffColor)
        .Field("secondaryOnColor", &FinishLevelMenuItem::secondaryOnColor)
        .Method("SetAllOn", &FinishLevelMenuItem::SetAllOn)
        .Method("SetAllOff", &FinishLevelMenuItem::SetAllOff)
        .Method("SetPrimaryOn", &FinishLevelMenuItem::SetPrimaryOn)
        .Method("SetPrimaryOff", &FinishLevelMenuItem::SetPrimaryOff)
        .Method("SetSecondaryOn", &FinishLevelMenuItem::SetSecondaryOn)
        .Method("SetSecondaryOff", &FinishLevelMenuItem::SetSecondaryOff);
}

// Turns on both groups and the check mark; calling the two group setters alone gives the same
// colours but leaves the mark as it was.
void FinishLevelMenuItem::SetAllOn() {
    SetPrimaryOn();
    SetSecondaryOn();
    InterfaceWidgets::SetShown(checkmark, true);
}

void FinishLevelMenuItem::SetAllOff() {
    SetPrimaryOff();
    SetSecondaryOff();
    InterfaceWidgets::SetShown(checkmark, false);
}

void FinishLevelMenuItem::SetPrimaryOn() { Tint(primaryImages, primaryTexts, primaryOnColor); }

void FinishLevelMenuItem::SetPrimaryOff() { Tint(primaryImages, primaryTexts, primaryOffColor); }

void FinishLevelMenuItem::SetSecondaryOn() { Tint(secondaryImages, secondaryTexts, secondaryOnColor); }

void FinishLevelMenuItem::SetSecondaryOff() { Tint(secondaryImages, secondaryTexts, secondaryOffColor); }

}  // namespace leapling
