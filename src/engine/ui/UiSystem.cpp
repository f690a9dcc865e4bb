/*
 * Turns a frame's axes, buttons, mouse and touches into focus moves, presses and drags on
 * Selectable widgets. ReadInput records the top panel, then handles axes, submit, mouse and
 * touches in that order, so a move and a submit in the same frame press the newly focused widget.
 * The focus, the pressed widget and the open panels are kept as Refs and tested for null before
 * use, since their objects may go away between frames. Panel rules come down to one question,
 * asked through Reaches: does the widget sit under TopPanel?
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace leapling {
namespace {

constexpr const char* kSubmitButton = "Submit";

bool DefaultSubmitDown(Input& input) {
    return input.KeyDown("Return") || input.KeyDown("Keypad Enter") ||
        input.PadButtonDown(static_cast<int>(PadButton::South));
}

Vector2 Direction(NavigationDirection direction) {
    switch (direction) {
        case NavigationDirection::Up:
            return {0, -1};  // screen y points down
        case NavigationDirection::Down:
            return {0, 1};
        case NavigationDirection::Left:
            return {-1, 0};
        case NavigationDirection::Right:
            return {1, 0};
    }
    return {};
}

int CanvasOrder(const Selectable& widget) {
    const Canvas* canvas = widget.GetObject().GetComponentInParent<Canvas>();
    return canvas != nullptr ? canvas->sortingOrder : 0;
}

// Walks up from the widget's own transform, so a component on the panel's object itself counts as
// inside. A null panel means no restriction.
bool Inside(const Component& widget, const UiPanel* panel) {
    if (panel == nullptr) return true;
    for (const Transform* at = &widget.GetTransform(); at != nullptr; at = at->Parent()) {
        if (at == &panel->GetTransform()) return true;
    }
    return false;
}

}  // namespace

// A request for a widget behind the top panel leaves the focus as it was, while one for a reached
// but unusable widget clears it. Navigable is not asked, so code can focus a widget that focus
// moves skip.
void UiSystem::Select(Selectable* selectable) {
    if (selectable == nullptr) {
        selected_ = nullptr;
        return;
    }
    if (!Reaches(*selectable)) return;
    selected_ = selectable->IsUsable() ? selectable : nullptr;
}

bool UiSystem::Focusable(const Selectable& widget) const {
    return widget.IsUsable() && widget.navigable && Reaches(widget);
}

void UiSystem::Tell(UiFeedback feedback) const {
    // Calling an empty std::function throws, and a listener is optional.
    if (feedback_) feedback_(feedback);
}

void UiSystem::OpenPanel(UiPanel& panel) {
    // An older entry goes first, so a panel is listed at most once and a reopened one moves to the
    // top. The focus is stored as the opener before it may be cleared below.
    std::erase_if(panels_, [&panel](const OpenedPanel& open) { return open.panel.Get() == &panel; });
    panels_.push_back({&panel, selected_});
    // The widget behind keeps nothing: the panel's own first widget takes the focus (MenuFocus, the hub).
    if (Selectable* current = selected_.Get(); current != nullptr && !Inside(*current, &panel)) selected_ = nullptr;
}

void UiSystem::ClosePanel(UiPanel& panel) {
    const auto entry = std::find_if(panels_.begin(), panels_.end(),
                                    [&panel](const OpenedPanel& open) { return open.panel.Get() == &panel; });
    if (entry == panels_.end()) return;
    const Ref<Selectable> opener = entry->opener;
    // Erased before Reaches is asked, so that TopPanel no longer finds this panel. The opener is
    // copied out first because erasing invalidates the entry.
    panels_.erase(entry);
    const Selectable* current = selected_.Get();
    // A valid focus outside the closing panel stays. If A is open with a separate B above it and
    // the focus is in B, closing A changes nothing.
    if (current != nullptr && current->IsUsable() && Reaches(*current) && !Inside(*current, &panel)) return;
    Selectable* back = opener.Get();
    selected_ = back != nullptr && Focusable(*back) ? back : nullptr;
}

UiPanel* UiSystem::TopPanel() const {
    // Newest first, passing over panels that are destroyed or inactive but still listed.
    for (auto open = panels_.rbegin(); open != panels_.rend(); ++open) {
        UiPanel* panel = open->panel.Get();
        if (panel != nullptr && panel->IsActiveAndEnabled()) return panel;
    }
    return nullptr;
}

bool UiSystem::Reaches(const Component& widget) const { return Inside(widget, TopPanel()); }

bool UiSystem::TakesKeys(const Component& widget) const {
    const UiPanel* panel = inputPanel_.Get();
    return Inside(widget, panel != nullptr && panel->IsActiveAndEnabled() ? panel : nullptr);
}

void UiSystem::Navigate(NavigationDirection direction) {
    Selectable* current = selected_.Get();
    if (current == nullptr || !current->IsUsable() || !Reaches(*current)) {
        // With nothing in focus, the first move picks the first widget of the top panel (of the whole interface
        // while none is open), so menus work from the keys alone.
        selected_ = nullptr;
        for (Selectable* candidate : engine_.GetWorld().FindObjectsOfType<Selectable>()) {
            if (Focusable(*candidate)) {
                selected_ = candidate;
                Tell(UiFeedback::Move);
                break;
            }
        }
        return;
    }
    // The widget is offered the move first; when it returns true it has used the move up and the
    // focus stays.
    if (current->OnMove(direction)) {
        Tell(UiFeedback::Move);
        return;
    }
    // An explicit neighbour settles the move: if it cannot take the focus, nothing happens and no
    // nearest widget is searched for.
    if (Selectable* explicitNeighbour = current->Neighbour(direction).Get()) {
        if (explicitNeighbour != current && Focusable(*explicitNeighbour)) {
            selected_ = explicitNeighbour;
            Tell(UiFeedback::Move);
        }
        return;
    }
    const RectTransform* from = current->Rect();
    if (from == nullptr) return;
    // The nearest widget ahead, with sideways distance counting double so a row or column is followed.
    const Vector2 origin = from->ScreenRect().Center();
    const Vector2 ahead = Direction(direction);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* candidate : engine_.GetWorld().FindObjectsOfType<Selectable>()) {
        if (candidate == current || !Focusable(*candidate) || candidate->Rect() == nullptr) continue;
        const Vector2 offset = candidate->Rect()->ScreenRect().Center() - origin;
        const float along = Vector2::Dot(offset, ahead);
        // Centres must lie more than half a pixel ahead, so widgets level with this one or behind
        // it drop out.
        if (along <= 0.5f) continue;
        // Direction gives unit vectors, so this cross product is the distance off the line of
        // travel. Moving right, an offset of (100, 0) scores 100 and one of (50, 40) scores 50 + 2
        // * 40 = 130, so the farther widget in line wins.
        const float sideways = std::fabs(offset.x * ahead.y - offset.y * ahead.x);
        const float score = along + 2.0f * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best != nullptr) {
        selected_ = best;
        Tell(UiFeedback::Move);
    }
}

void UiSystem::Submit() {
    if (Selectable* current = selected_.Get()) Press(*current);
}

void UiSystem::Press(Selectable& widget) {
    if (!widget.IsUsable() || !Reaches(widget)) return;
    // On-screen pads pressed in play make no menu sound.
    if (widget.navigable) Tell(UiFeedback::Press);
    widget.OnSubmit();
}

Selectable* UiSystem::WidgetAt(Vector2 screenPoint) const {
    // The last-made widget of the highest canvas is on top.
    Selectable* top = nullptr;
    int topOrder = std::numeric_limits<int>::min();
    for (Selectable* candidate : engine_.GetWorld().FindObjectsOfType<Selectable>()) {
        const RectTransform* rect = candidate->Rect();
        if (!candidate->IsUsable() || !Reaches(*candidate) || rect == nullptr ||
            !rect->ScreenRect().Contains(screenPoint)) {
            continue;
        }
        const int order = CanvasOrder(*candidate);
        // On equal order the later candidate replaces the earlier one.
        if (order >= topOrder) {
            topOrder = order;
            top = candidate;
        }
    }
    return top;
}

void UiSystem::PointerDown(Vector2 screenPoint) {
    Selectable* widget = WidgetAt(screenPoint);
    pressed_ = widget;
    if (widget == nullptr) {
        // Beside an open panel a press is lost, not passed to the world behind it.
        if (TopPanel() == nullptr) engine_.PressWorld(screenPoint, screenSize_);
        return;
    }
    // WidgetAt has already checked that the widget is usable and reached, so the focus is set
    // without going through Select.
    if (widget->navigable) selected_ = widget;
    widget->OnPointerPress(screenPoint.x);
}

void UiSystem::PointerMove(Vector2 screenPoint) {
    // The move goes to the widget first pressed, wherever the pointer is now, so a drag carries on
    // outside its rectangle.
    if (Selectable* widget = pressed_.Get(); widget != nullptr && widget->IsUsable()) {
        widget->OnPointerPress(screenPoint.x);
    }
}

void UiSystem::PointerUp(Vector2 screenPoint) {
    Selectable* widget = pressed_.Get();
    pressed_ = nullptr;
    // The point is tested again, so a release off the widget, or after another has come to cover
    // it, does not click.
    if (widget != nullptr && widget == WidgetAt(screenPoint)) Press(*widget);
}

void UiSystem::ReadInput(Input& input) {
    // Taken before any input is handled, because the moves and presses below can open or close
    // panels.
    inputPanel_ = TopPanel();
    // Projects without these axes (tool scenes, tests) simply have no focus moves.
    auto raw = [&input](const char* name) { return input.HasAxis(name) ? input.AxisRaw(name) : 0.0f; };
    auto pressed = [&input](const char* name) { return input.HasAxis(name) ? input.AxisPressed(name) : 0.0f; };
    const Vector2 axes{raw("Horizontal"), raw("Vertical")};
    const Vector2 presses{pressed("Horizontal"), pressed("Vertical")};
    // A push past half way, or a key or d-pad press (also one let go again before this frame): one move each.
    auto pushed = [](float now, float before, float press, float sign) {
        // Going from 0.4 to 0.6 moves once; holding 0.6 does not repeat until the axis has fallen
        // to 0.5 or less. The sign flips the axis, so -0.6 counts as a push for -1.
        return (now * sign > 0.5f && before * sign <= 0.5f) || press * sign > 0.0f;
    };
    if (pushed(axes.y, lastAxes_.y, presses.y, 1.0f)) Navigate(NavigationDirection::Up);  // the axes point up
    if (pushed(axes.y, lastAxes_.y, presses.y, -1.0f)) Navigate(NavigationDirection::Down);
    if (pushed(axes.x, lastAxes_.x, presses.x, -1.0f)) Navigate(NavigationDirection::Left);
    if (pushed(axes.x, lastAxes_.x, presses.x, 1.0f)) Navigate(NavigationDirection::Right);
    // Stored after all four tests, which compare against the previous reading.
    lastAxes_ = axes;
    // A project that binds the button "Submit" chooses its keys; otherwise Return, Keypad Enter and the south button.
    const bool submit = input.HasButton(kSubmitButton) ? input.ButtonDown(kSubmitButton) : DefaultSubmitDown(input);
    if (submit) Submit();

    auto toScreen = [this](Vector2 fraction) {
        return Vector2{fraction.x * screenSize_.x, fraction.y * screenSize_.y};
    };
    const Vector2 mouse = toScreen(input.MousePosition());
    // Down, held, then up: a click that starts and ends within one frame still sets the pressed
    // widget before the release looks for it.
    if (input.MouseButtonDown(0)) PointerDown(mouse);
    if (input.MouseButtonHeld(0)) PointerMove(mouse);
    if (input.MouseButtonUp(0)) PointerUp(mouse);
    for (const Touch& touch : input.Touches()) {
        // A negative pointerFinger_ means no finger is acting as the pointer. Until the tracked
        // one ends, other fingers are ignored.
        if (touch.phase == TouchPhase::Began && pointerFinger_ < 0) {
            pointerFinger_ = touch.finger;
            PointerDown(toScreen(touch.position));
        } else if (touch.finger == pointerFinger_ && touch.phase == TouchPhase::Moved) {
            PointerMove(toScreen(touch.position));
        } else if (touch.finger == pointerFinger_ && touch.phase == TouchPhase::Ended) {
            pointerFinger_ = -1;
            PointerUp(toScreen(touch.position));
        }
    }
}

}  // namespace leapling
