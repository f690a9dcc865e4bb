/*
 * Makes a widget's look follow the focus and press state that UiSystem holds. No one tells the
 * widget of a change: OnLateFrame asks UiSystem each time it runs and compares the answer with
 * hadFocus_ to spot newly gained focus. OnDisable puts the resting look back.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace leapling {

bool Selectable::IsSelected() const { return GetEngine().GetUi().Selected() == this; }

void Selectable::Select() { GetEngine().GetUi().Select(this); }

RectTransform* Selectable::Rect() const { return GetComponent<RectTransform>(); }

Ref<Selectable> Selectable::Neighbour(NavigationDirection direction) const {
    switch (direction) {
        case NavigationDirection::Up:
            return selectOnUp;
        case NavigationDirection::Down:
            return selectOnDown;
        case NavigationDirection::Left:
            return selectOnLeft;
        case NavigationDirection::Right:
            return selectOnRight;
    }
    return nullptr;
}

void Selectable::OnLateFrame() {
    const bool focused = IsSelected();
    const bool gainedFocus = focused && !hadFocus_;
    hadFocus_ = focused;
    if (gainedFocus) RunUiActions(onSelect);
    if (SceneObject* mark = focusMark.Get()) mark->SetActive(focused);
    Image* graphic = targetGraphic.Get();
    if (graphic == nullptr) return;
    const UiSystem& ui = GetEngine().GetUi();
    // The first match wins: a disabled widget shows disabledColor even while pressed or selected,
    // and a press hides the focus highlight.
    graphic->color = !interactable ? disabledColor
        : ui.Pressed() == this     ? pressedColor
        : IsSelected()             ? selectedColor
                                   : normalColor;
}

void Selectable::OnDisable() {
    // A hidden widget cannot keep the focus.
    if (IsSelected()) GetEngine().GetUi().Select(nullptr);
    // Forgotten here so that a widget enabled and selected again counts as newly focused and runs
    // onSelect again.
    hadFocus_ = false;
    if (SceneObject* mark = focusMark.Get()) mark->SetActive(false);
    if (Image* graphic = targetGraphic.Get()) graphic->color = interactable ? normalColor : disabledColor;
}

}  // namespace leapling
