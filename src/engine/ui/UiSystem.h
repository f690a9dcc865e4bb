#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace leapling {

class Component;
class Engine;
class Input;
class Selectable;
class UiPanel;

enum class NavigationDirection { Up, Down, Left, Right };

// What the interface tells a listener so the game can answer with a sound: the focus moved (or a slider
// stepped), a widget was pressed.
enum class UiFeedback { Move, Press };

// The interface's shared state: the screen size the canvases scale to, the widget with the input focus, pointer
// presses, the open modal panels, and whether the mouse pointer is shown. Back ends feed it; widgets read it.
//
// Modal panels: while a UiPanel is open, only widgets inside the panel opened last are reached: the focus,
// focus moves, presses and pointer presses never get to a widget behind it, and a pointer press beside it does
// not go into the world. Closing a panel gives the focus back to the widget that had it when the panel opened.
class UiSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    Vector2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vector2 size) { screenSize_ = size; }

    bool PointerVisible() const { return pointerVisible_; }
    void SetPointerVisible(bool visible) { pointerVisible_ = visible; }

    // Input focus for keyboard and gamepad; null when nothing is selected. A widget behind the top panel is
    // never given the focus (the request is ignored).
    Selectable* Selected() const { return selected_.Get(); }
    void Select(Selectable* selectable);
    // Moves the focus to the nearest navigable widget in that direction (or the widget's explicit neighbour);
    // a selected slider takes left and right as value steps instead. With nothing in focus it picks the first
    // navigable widget of the top panel; with no panel open, the first navigable widget anywhere.
    void Navigate(NavigationDirection direction);
    // Presses the selected widget (a button clicks, a toggle flips).
    void Submit();
    // Presses `widget` as a key bound to it does, if it is usable and reached.
    void Press(Selectable& widget);

    // Panels report their opening and closing (UiPanel).
    void OpenPanel(UiPanel& panel);
    void ClosePanel(UiPanel& panel);
    // The open panel on top, or null.
    UiPanel* TopPanel() const;
    // Inside the top panel, or anywhere while none is open.
    bool Reaches(const Component& widget) const;
    // The same, judged by the panel that was on top when this frame's input was read: key bindings that run
    // later in the frame ask this, so a key that closes one panel does not also reach the one below.
    bool TakesKeys(const Component& widget) const;
    UiPanel* InputPanel() const { return inputPanel_.Get(); }

    // Told of focus moves and presses made by the player (not of focus given by code).
    void SetFeedback(std::function<void(UiFeedback)> listener) { feedback_ = std::move(listener); }

    // Pointer and touch presses in screen pixels. A press and release on the same widget clicks it; a press on a
    // slider moves its value to the point and drags it until the release. A press on no widget goes into the
    // world through the main camera: every collider (triggers too) under the point tells its object's
    // components through OnPointerDown.
    void PointerDown(Vector2 screenPoint);
    void PointerMove(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);
    Selectable* Pressed() const { return pressed_.Get(); }

    // Once a frame, from the engine: the "Horizontal" and "Vertical" axes move the focus when pushed past half
    // way or when one of their keys or d-pad buttons goes down (a tap shorter than a frame too), Return, Keypad Enter
    // and the gamepad's south button submit, the left mouse button and the first finger on the screen act as the
    // pointer.
    void ReadInput(Input& input);

private:
    struct OpenedPanel {
        Ref<UiPanel> panel;
        Ref<Selectable> opener;  // had the focus when the panel opened
    };

    Selectable* WidgetAt(Vector2 screenPoint) const;
    // Usable, reached, and taking the focus from focus moves.
    bool Focusable(const Selectable& widget) const;
    void Tell(UiFeedback feedback) const;

    Engine& engine_;
    std::vector<OpenedPanel> panels_;
    Ref<UiPanel> inputPanel_;
    std::function<void(UiFeedback)> feedback_;
    Vector2 screenSize_{1280.0f, 720.0f};
    bool pointerVisible_ = true;
    Ref<Selectable> selected_;
    Ref<Selectable> pressed_;
    Vector2 lastAxes_;
    int64_t pointerFinger_ = -1;
};

}  // namespace leapling
