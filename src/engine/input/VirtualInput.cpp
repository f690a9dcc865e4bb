/*
 * Stores what the on-screen controls last set in two maps keyed by name, one of axis values and
 * one of button states, and answers the game's queries from them. Entries appear on the first set
 * and lookups create none, so an unknown name reads as 0 or not held. The stick keeps only its
 * centre and radius: its deflection goes through SetVirtualAxis like that of any other control.
 */
#include "engine/input/VirtualInput.h"

#include <algorithm>
#include <cmath>

namespace leapling {
namespace {

constexpr std::string_view kStickHorizontal = "Horizontal";
constexpr std::string_view kStickVertical = "Vertical";

}  // namespace

void VirtualInput::SetVirtualAxis(std::string_view name, float value) {
    // std::clamp passes NaN through, so a value that is not finite is stored as 0 instead.
    const float clamped = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    const auto it = axes_.find(name);
    if (it != axes_.end()) {
        it->second = clamped;
    } else {
        axes_.emplace(std::string(name), clamped);
    }
}

float VirtualInput::Axis(std::string_view name) const {
    const auto it = axes_.find(name);
    return it != axes_.end() ? it->second : 0.0f;
}

void VirtualInput::SetVirtualButton(std::string_view name, bool held) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), ButtonState{}).first;
    it->second.Set(held);
}

// The pointer survives the adding of other buttons, since map nodes do not move, but not a call to
// Release.
const ButtonState* VirtualInput::Button(std::string_view name) const {
    const auto it = buttons_.find(name);
    return it != buttons_.end() ? &it->second : nullptr;
}

bool VirtualInput::ButtonHeld(std::string_view name) const {
    const ButtonState* button = Button(name);
    return button != nullptr && button->Held();
}

bool VirtualInput::ButtonDown(std::string_view name) const {
    const ButtonState* button = Button(name);
    return button != nullptr && button->Down();
}

bool VirtualInput::ButtonUp(std::string_view name) const {
    const ButtonState* button = Button(name);
    return button != nullptr && button->Up();
}

void VirtualInput::SetStickRadius(float radius) {
    // A stick without size would divide by zero; the smallest one still gives full deflection at once.
    stickRadius_ = std::isfinite(radius) ? std::max(radius, 1e-6f) : stickRadius_;
}

void VirtualInput::MoveStick(Vector2 point) {
    // With centre (0.5, 0.5) and radius 0.1, the point (0.6, 0.4) gives (1, -1), then (1, 1) after
    // the flip and about (0.71, 0.71) once shortened to length 1.
    Vector2 offset = (point - stickCentre_) / stickRadius_;
    offset.y = -offset.y;
    if (offset.Length() > 1.0f) offset = offset.Normalized();
    SetVirtualAxis(kStickHorizontal, offset.x);
    SetVirtualAxis(kStickVertical, offset.y);
}

void VirtualInput::ReleaseStick() {
    SetVirtualAxisZero(kStickHorizontal);
    SetVirtualAxisZero(kStickVertical);
}

void VirtualInput::BeginFrame() {
    for (auto& [name, button] : buttons_) button.BeginFrame();
}

}  // namespace leapling
