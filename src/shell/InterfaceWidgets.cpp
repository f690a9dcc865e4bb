/*
 * Applies one change at a time to widgets that may be absent: an empty reference is tested for and
 * skipped, so the hub's scene set-up can pass its fields without checking them.
 */
#include "shell/InterfaceWidgets.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace leapling::InterfaceWidgets {

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetGroupShown(const Ref<Text>& label, bool shown) {
    if (!label) return;
    // A label without a parent is left as it is, since switching off the label alone would leave
    // its icon on screen.
    if (Transform* parent = label->GetTransform().Parent()) parent->Owner().SetActive(shown);
}

void SetText(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void ShowIcon(const std::vector<Ref<Image>>& images, const Sprite& icon) {
    for (const Ref<Image>& image : images) {
        if (image) image->sprite = icon;
    }
}

void MakeInteractable(const Ref<SceneObject>& object) {
    if (!object) return;
    if (Button* button = object->GetComponent<Button>()) button->interactable = true;
}

}  // namespace leapling::InterfaceWidgets
