#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAction.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace leapling {

// A widget that can take the input focus and be pressed: buttons, toggles, sliders. Its look follows its state
// through the colour of its target image: normal, selected (the visible focus highlight), pressed, disabled.
class Selectable : public Component {
public:
    bool interactable = true;
    // Taken by keyboard and gamepad focus moves. On-screen controls made for the pointer and touch (the pause
    // button in play, the touch pads) are not, so the keys that play the game never move a focus onto them and
    // pressing them with the pointer leaves the focus where it was.
    bool navigable = true;
    Ref<Image> targetGraphic;
    // Shown exactly while the widget has the focus: a mark that stays visible where the target graphic is
    // covered (a full slider's fill hides its highlight).
    Ref<SceneObject> focusMark;
    Color normalColor{1, 1, 1, 1};
    Color selectedColor{1.0f, 0.85f, 0.3f, 1.0f};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
    Color disabledColor{0.5f, 0.5f, 0.5f, 0.6f};
    // Explicit neighbours for focus moves; where one is empty the nearest widget in that direction is used.
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
    // Run in the late frame of each frame the widget has newly taken the focus (a skin preview starts moving).
    std::vector<UiAction> onSelect;

    template <class T>
    static void ReflectSelectable(TypeBuilder<T>& type) {
        type.Field("interactable", &T::interactable)
            .Field("navigable", &T::navigable)
            .Field("targetGraphic", &T::targetGraphic)
            .Field("focusMark", &T::focusMark)
            .Field("normalColor", &T::normalColor)
            .Field("selectedColor", &T::selectedColor)
            .Field("pressedColor", &T::pressedColor)
            .Field("disabledColor", &T::disabledColor)
            .Field("selectOnUp", &T::selectOnUp)
            .Field("selectOnDown", &T::selectOnDown)
            .Field("selectOnLeft", &T::selectOnLeft)
            .Field("selectOnRight", &T::selectOnRight)
            .Field("onSelect", &T::onSelect)
            .Method("Select", &T::Select);
    }

    // Usable now: interactable, enabled and on an active object.
    bool IsUsable() const { return interactable && IsActiveAndEnabled(); }
    bool IsSelected() const;
    void Select();
    RectTransform* Rect() const;
    Ref<Selectable> Neighbour(NavigationDirection direction) const;

    void OnLateFrame() override;
    void OnDisable() override;

    // What a press does (a click, a flip), what a focus move does first (a slider steps its value and keeps the
    // focus: returns true), and what a pointer press at a screen point does; all no-ops here.
    virtual void OnSubmit() {}
    virtual bool OnMove(NavigationDirection) { return false; }
    virtual void OnPointerPress(float /*screenX*/) {}

private:
    bool hadFocus_ = false;
};

}  // namespace leapling
