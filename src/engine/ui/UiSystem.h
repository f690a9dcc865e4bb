#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <cstdint>

namespace leapling {

class Engine;
class Input;
class Selectable;

enum class NavigationDirection { Up, Down, Left, Right };

// The interface's shared state: the screen size the canvases scale to, the widget with the input focus, pointer
// presses, and whether the mouse pointer is shown. Back ends feed it; widgets read it.
class UiSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    Vector2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vector2 size) { screenSize_ = size; }

    bool PointerVisible() const { return pointerVisible_; }
    void SetPointerVisible(bool visible) { pointerVisible_ = visible; }

    // Input focus for keyboard and gamepad; null when nothing is selected.
    Selectable* Selected() const { return selected_.Get(); }
    void Select(Selectable* selectable);
    // Moves the focus to the nearest interactable widget in that direction (or the widget's explicit neighbour);
    // a selected slider takes left and right as value steps instead. With nothing in focus it picks the first
    // usable widget.
    void Navigate(NavigationDirection direction);
    // Presses the selected widget (a button clicks, a toggle flips).
    void Submit();

    // Pointer and touch presses in screen pixels. A press and release on the same widget clicks it; a press on a
    // slider moves its value to the point and drags it until the release. A press on no widget goes into the
    // world through the main camera: every collider (triggers too) under the point tells its object's
    // components through OnPointerDown.
    void PointerDown(Vector2 screenPoint);
    void PointerMove(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);
    Selectable* Pressed() const { return pressed_.Get(); }

    // Once a frame, from the engine: the "Horizontal" and "Vertical" axes move the focus when pushed past half
    // way, Return, Keypad Enter and the gamepad's south button submit, the left mouse button and the first finger
    // on the screen act as the pointer.
    void ReadInput(Input& input);

private:
    Selectable* WidgetAt(Vector2 screenPoint) const;

    Engine& engine_;
    Vector2 screenSize_{1280.0f, 720.0f};
    bool pointerVisible_ = true;
    Ref<Selectable> selected_;
    Ref<Selectable> pressed_;
    Vector2 lastAxes_;
    int64_t pointerFinger_ = -1;
};

}  // namespace leapling
