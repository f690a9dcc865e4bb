/*
 * Turns device events into the per-frame state the game reads by name or number. Feed passes
 * events to Apply unless devices are diverted; Apply offers them to the capture of a single press,
 * then to the listeners, and then stores them in keys_, pads_, mouseButtons_ and touchRecords_.
 * BeginFrame publishes the edges of that raw state first and works out the bound axes, buttons and
 * touches from it, so edges and named values change once a frame. Axes and buttons point into
 * keys_, so key states are reset in place and not erased.
 */
#include "engine/input/Input.h"

#include "engine/input/InputListener.h"
#include "engine/input/InputNames.h"

#include <algorithm>
#include <cmath>

namespace leapling {
namespace {

// Stops at the target instead of overshooting: from 0.9 towards 1 with a step of 0.2 gives 1. The
// step must not be negative, or the value would move away.
float MoveTowards(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

float LargerMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

bool ValidPad(int pad) { return pad >= 0 && pad < kMaxPads; }

}  // namespace

Input::Input(InputSettings settings, std::function<void(const std::string&)> log) : log_(std::move(log)) {
    ReplaceBindings(std::move(settings));
}

// Rebuilding drops the progress of axes and buttons but keeps keys_, so a bound key held through
// the change reads as held from the next BeginFrame, without a new press.
void Input::ReplaceBindings(InputSettings settings) {
    bindings_ = settings;
    axes_.clear();
    buttons_.clear();
    for (AxisBinding& binding : settings.axes) {
        // The key states are looked up before the binding is moved from, since its key lists are
        // gone after that.
        KeyStates negative = BoundKeys(binding.negativeKeys);
        KeyStates positive = BoundKeys(binding.positiveKeys);
        axes_.push_back(
            {.binding = std::move(binding), .negativeKeys = std::move(negative), .positiveKeys = std::move(positive)});
    }
    for (ButtonBinding& binding : settings.buttons) {
        KeyStates keys = BoundKeys(binding.keys);
        buttons_.push_back({.binding = std::move(binding), .keys = std::move(keys)});
    }
}

// Indexing keys_ creates a released entry for a key not seen before, so each pointer is non-null
// and needs no check when read.
Input::KeyStates Input::BoundKeys(const std::vector<int>& keys) {
    KeyStates states;
    for (int key : keys) states.push_back(&keys_[key]);
    return states;
}

void Input::Feed(const InputEvent& event) {
    // Plugging events pass even while devices are diverted, so the record of connected pads stays
    // true. Of the dropped events, just the fact that there was a press is kept, in
    // divertedPress_.
    const bool plugging = event.type == InputEventType::PadConnected || event.type == InputEventType::PadDisconnected;
    if (diverted_ && !plugging) {
        const bool press = event.type == InputEventType::KeyDown || event.type == InputEventType::PadButtonDown ||
            event.type == InputEventType::MouseDown || event.type == InputEventType::TouchDown;
        divertedPress_ = divertedPress_ || press;
        return;
    }
    Apply(event);
}

// The list does not own its listeners, so each has to be removed before it is destroyed.
void Input::AddListener(InputListener* listener) { listeners_.push_back(listener); }

void Input::RemoveListener(InputListener* listener) { std::erase(listeners_, listener); }

// Turning the diversion on or off forgets the press noted so far, so it has to be read before the
// switch.
void Input::DivertDevices(bool divert) {
    diverted_ = divert;
    divertedPress_ = false;
}

// Clears states in place, because bound axes, buttons and known key names hold pointers to the
// entries of keys_. Pads stay connected and keep their names. Pending edges go too, so a held
// button reads as released without going up.
void Input::Reset() {
    for (auto& [key, state] : keys_) state = ButtonState{};
    for (Pad& pad : pads_) {
        for (ButtonState& button : pad.buttons) button = ButtonState{};
        pad.axes = {};
    }
    for (ButtonState& button : mouseButtons_) button = ButtonState{};
    swallowed_.clear();
    for (AxisState& axis : axes_) axis.raw = axis.digital = axis.smoothed = 0.0f;
    for (NamedButton& button : buttons_) button.held = button.down = button.up = false;
    touchRecords_.clear();
    touches_.clear();
    virtual_.Release();
}

// Returns whether the event is kept from the listeners and the game. While capturing_ is set, the
// next valid key or pad press is taken into captured_ and ends the capture. Its release is
// swallowed as well, whenever it comes; otherwise listeners would hear a release without its
// press.
bool Input::Captured(const InputEvent& event) {
    const bool key = event.type == InputEventType::KeyDown || event.type == InputEventType::KeyUp;
    const bool padButton = event.type == InputEventType::PadButtonDown || event.type == InputEventType::PadButtonUp;
    if (!key && !padButton) return false;
    if (padButton &&
        (!ValidPad(event.pad) || !pads_[static_cast<size_t>(event.pad)].connected || event.code < 0 ||
         event.code >= kPadButtonCount)) {
        return false;
    }
    const CapturedPress press{.pad = padButton, .code = event.code};
    auto same = [&press](const CapturedPress& other) { return other.pad == press.pad && other.code == press.code; };
    const bool down = event.type == InputEventType::KeyDown || event.type == InputEventType::PadButtonDown;
    if (!down) return std::erase_if(swallowed_, same) > 0;
    if (!capturing_) return false;
    capturing_ = false;
    captured_ = press;
    swallowed_.push_back(press);
    return true;
}

void Input::Apply(const InputEvent& event) {
    if (Captured(event)) return;
    for (InputListener* listener : listeners_) listener->OnInputEvent(event);
    Pad* pad = ValidPad(event.pad) ? &pads_[static_cast<size_t>(event.pad)] : nullptr;
    switch (event.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            keys_[event.code].Set(event.type == InputEventType::KeyDown);
            break;
        case InputEventType::PadConnected:
            if (pad == nullptr) break;
            *pad = Pad{};
            pad->connected = true;
            usedPads_ = std::max(usedPads_, static_cast<size_t>(event.pad) + 1);
            pad->name = event.name;
            break;
        case InputEventType::PadDisconnected:
            // Whatever it held is let go, so the game sees its buttons go up and its sticks at rest.
            if (pad == nullptr) break;
            pad->connected = false;
            for (ButtonState& button : pad->buttons) button.Set(false);
            pad->axes = {};
            break;
        case InputEventType::PadButtonDown:
        case InputEventType::PadButtonUp:
            if (pad == nullptr || !pad->connected || event.code < 0 || event.code >= kPadButtonCount) break;
            pad->buttons[static_cast<size_t>(event.code)].Set(event.type == InputEventType::PadButtonDown);
            break;
        case InputEventType::PadAxisMoved:
            if (pad == nullptr || !pad->connected || event.code < 0 || event.code >= kPadAxisCount) break;
            // A value that is not a finite number is dropped and the last position stays.
            // StickValue counts on the range of -1 to 1.
            if (std::isfinite(event.value)) {
                pad->axes[static_cast<size_t>(event.code)] = std::clamp(event.value, -1.0f, 1.0f);
            }
            break;
        case InputEventType::TouchDown:
        case InputEventType::TouchMoved:
        case InputEventType::TouchUp:
            ApplyTouch(event);
            break;
        case InputEventType::MouseMoved:
            mousePosition_ = event.position;
            break;
        case InputEventType::MouseDown:
        case InputEventType::MouseUp:
            if (event.code < 0 || event.code >= kMouseButtonCount) break;
            mouseButtons_[static_cast<size_t>(event.code)].Set(event.type == InputEventType::MouseDown);
            break;
    }
}

// The order matters: devices turn pending changes into edges first, and UpdateAxis and
// UpdateButton then read them. Run the other way round, named buttons would report presses a frame
// late.
void Input::BeginFrame(double realDeltaSeconds) {
    for (InputListener* listener : listeners_) listener->OnFrameStart(realDeltaSeconds);
    for (auto& [key, state] : keys_) state.BeginFrame();
    for (Pad& pad : UsedPads()) {
        for (ButtonState& button : pad.buttons) button.BeginFrame();
    }
    for (ButtonState& button : mouseButtons_) button.BeginFrame();
    // A negative step would drive the axes away from their targets in MoveTowards.
    const float step = static_cast<float>(std::max(0.0, realDeltaSeconds));
    for (AxisState& axis : axes_) UpdateAxis(axis, step);
    for (NamedButton& button : buttons_) UpdateButton(button);
    PublishTouches();
    virtual_.BeginFrame();
}

// Gives -1, 0 or 1, with both directions at once cancelling to 0. The test picks the question:
// Held for the steady direction in UpdateAxis, Down for the presses of this frame in AxisPressed.
float Input::DigitalDirection(const AxisState& axis, bool (ButtonState::*test)() const) const {
    const AxisBinding& binding = axis.binding;
    auto anyKey = [test](const KeyStates& keys) {
        return std::any_of(keys.begin(), keys.end(), [test](const ButtonState* key) { return (key->*test)(); });
    };
    bool negative = anyKey(axis.negativeKeys);
    bool positive = anyKey(axis.positiveKeys);
    if (binding.dpad != DpadDirection::None && !UsedPads().empty()) {
        const bool horizontal = binding.dpad == DpadDirection::Horizontal;
        negative =
            negative || AnyPadButton(static_cast<int>(horizontal ? PadButton::DpadLeft : PadButton::DpadDown), test);
        positive =
            positive || AnyPadButton(static_cast<int>(horizontal ? PadButton::DpadRight : PadButton::DpadUp), test);
    }
    auto anyPadButton = [this, test](const std::vector<int>& buttons) {
        return std::any_of(buttons.begin(), buttons.end(),
                           [this, test](int button) { return AnyPadButton(button, test); });
    };
    negative = negative || anyPadButton(binding.negativePadButtons);
    positive = positive || anyPadButton(binding.positivePadButtons);
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// Takes the connected pad pushed furthest and rescales what lies beyond the dead zone, so the
// value rises from 0 without a jump: with a dead zone of 0.2, a stick at -0.6 gives -(0.4 / 0.8) =
// -0.5. A dead zone of 1 returns before the division by zero, as magnitudes stop at 1.
float Input::StickValue(const AxisBinding& binding) const {
    if (!binding.padAxis) return 0.0f;
    float strongest = 0.0f;
    for (const Pad& pad : UsedPads()) {
        if (pad.connected) strongest = LargerMagnitude(strongest, pad.axes[static_cast<size_t>(*binding.padAxis)]);
    }
    const float magnitude = std::fabs(strongest);
    if (magnitude <= binding.deadZone) return 0.0f;
    return std::copysign((magnitude - binding.deadZone) / (1.0f - binding.deadZone), strongest);
}

void Input::UpdateAxis(AxisState& axis, float realDeltaSeconds) const {
    const AxisBinding& binding = axis.binding;
    const float target = DigitalDirection(axis, &ButtonState::Held);
    // With snap, reversing starts from 0 at once instead of first falling back: at 0.8 with the
    // target at -1, the axis drops to 0 and heads for -1 in this same frame.
    if (binding.snap && target * axis.digital < 0.0f) axis.digital = 0.0f;
    // Sensitivity is the rate per real second towards a pressed direction, and gravity the rate
    // back to rest: a sensitivity of 3 moves the axis by 0.06 in a frame of 0.02 seconds.
    const float rate = target != 0.0f ? binding.sensitivity : binding.gravity;
    axis.digital = MoveTowards(axis.digital, target, rate * realDeltaSeconds);
    const float stick = StickValue(binding);
    axis.raw = LargerMagnitude(target, stick);
    axis.smoothed = LargerMagnitude(axis.digital, stick);
}

void Input::UpdateButton(NamedButton& button) const {
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
    auto take = [&](const ButtonState& state) {
        held = held || state.Held();
        wentDown = wentDown || state.Down();
        wentUp = wentUp || state.Up();
    };
    for (const ButtonState* key : button.keys) take(*key);
    for (const Pad& pad : UsedPads()) {
        for (int padButton : button.binding.padButtons) take(pad.buttons[static_cast<size_t>(padButton)]);
    }
    // One press of several bound keys at once is one press; a press and release between two frames shows both.
    button.down = wentDown && !button.held;
    button.up = wentUp && !held;
    // Written last: the test for down above needs the value of the frame before, so a second bound
    // key pressed while the first is held does not count as a new press.
    button.held = held;
}

template <class T>
T* Input::Find(std::vector<T>& items, std::string_view name, const char* what) {
    for (T& item : items) {
        if (item.binding.name == name) return &item;
    }
    ReportUnknown(what, name);
    return nullptr;
}

bool Input::HasAxis(std::string_view name) const {
    return std::any_of(axes_.begin(), axes_.end(), [&](const AxisState& axis) { return axis.binding.name == name; });
}

bool Input::HasButton(std::string_view name) const {
    return std::any_of(buttons_.begin(), buttons_.end(),
                       [&](const NamedButton& button) { return button.binding.name == name; });
}

float Input::Axis(std::string_view name) {
    const AxisState* axis = Find(axes_, name, "axis");
    return axis != nullptr ? axis->smoothed : 0.0f;
}

float Input::AxisRaw(std::string_view name) {
    const AxisState* axis = Find(axes_, name, "axis");
    return axis != nullptr ? axis->raw : 0.0f;
}

// Sees keys and pad buttons but no stick, and gives the direction for the one frame in which it
// went down, even while the opposite one is held.
float Input::AxisPressed(std::string_view name) {
    const AxisState* axis = Find(axes_, name, "axis");
    return axis != nullptr ? DigitalDirection(*axis, &ButtonState::Down) : 0.0f;
}

bool Input::ButtonHeld(std::string_view name) {
    const NamedButton* button = Find(buttons_, name, "button");
    return button != nullptr && button->held;
}

bool Input::ButtonDown(std::string_view name) {
    const NamedButton* button = Find(buttons_, name, "button");
    return button != nullptr && button->down;
}

bool Input::ButtonUp(std::string_view name) {
    const NamedButton* button = Find(buttons_, name, "button");
    return button != nullptr && button->up;
}

const ButtonState* Input::KeyState(std::string_view keyName) {
    auto known = std::find_if(keyNames_.begin(), keyNames_.end(),
                              [keyName](const NamedKey& named) { return named.name == keyName; });
    if (known == keyNames_.end()) {
        // A key asked for joins keys_ as a bound key does: released until it is pressed, and never moved.
        const std::optional<int> key = InputNames::KeyFromName(keyName);
        // A name that matches no key is kept too, with a null state, so that KeyFromName runs once
        // per name.
        known = keyNames_.insert(keyNames_.end(), {std::string(keyName), key ? &keys_[*key] : nullptr});
    }
    if (known->state == nullptr) ReportUnknown("key", keyName);
    return known->state;
}

bool Input::KeyHeld(std::string_view keyName) {
    const ButtonState* state = KeyState(keyName);
    return state != nullptr && state->Held();
}

bool Input::KeyDown(std::string_view keyName) {
    const ButtonState* state = KeyState(keyName);
    return state != nullptr && state->Down();
}

bool Input::KeyUp(std::string_view keyName) {
    const ButtonState* state = KeyState(keyName);
    return state != nullptr && state->Up();
}

bool Input::AnyPadButton(int button, bool (ButtonState::*test)() const) const {
    if (button < 0 || button >= kPadButtonCount) return false;
    const std::span<const Pad> pads = UsedPads();
    return std::any_of(pads.begin(), pads.end(),
                       [&](const Pad& pad) { return (pad.buttons[static_cast<size_t>(button)].*test)(); });
}

bool Input::PadButtonHeld(int button) const { return AnyPadButton(button, &ButtonState::Held); }
bool Input::PadButtonDown(int button) const { return AnyPadButton(button, &ButtonState::Down); }
bool Input::PadButtonUp(int button) const { return AnyPadButton(button, &ButtonState::Up); }

// Covers keys the game has not bound, since Apply makes an entry for each key it stores; mouse
// buttons and touches do not count.
bool Input::AnyKeyDown() const {
    const bool key = std::any_of(keys_.begin(), keys_.end(), [](const auto& entry) { return entry.second.Down(); });
    const std::span<const Pad> pads = UsedPads();
    return key || std::any_of(pads.begin(), pads.end(), [](const Pad& pad) {
               return std::any_of(pad.buttons.begin(), pad.buttons.end(),
                                  [](const ButtonState& button) { return button.Down(); });
           });
}

std::vector<std::string> Input::GamepadNames() const {
    std::vector<std::string> names;
    for (const Pad& pad : pads_) {
        if (pad.connected) names.push_back(pad.name);
    }
    return names;
}

const ButtonState* Input::MouseState(int button) const {
    return button >= 0 && button < kMouseButtonCount ? &mouseButtons_[static_cast<size_t>(button)] : nullptr;
}

bool Input::MouseButtonHeld(int button) const {
    const ButtonState* state = MouseState(button);
    return state != nullptr && state->Held();
}

bool Input::MouseButtonDown(int button) const {
    const ButtonState* state = MouseState(button);
    return state != nullptr && state->Down();
}

bool Input::MouseButtonUp(int button) const {
    const ButtonState* state = MouseState(button);
    return state != nullptr && state->Up();
}

// Skips lifted records, since a finger may have an old record waiting to end beside its new one.
Input::TouchRecord* Input::FindTouch(int64_t finger) {
    for (TouchRecord& record : touchRecords_) {
        if (record.touch.finger == finger && !record.lifted) return &record;
    }
    return nullptr;
}

void Input::ApplyTouch(const InputEvent& event) {
    TouchRecord* record = FindTouch(event.finger);
    if (event.type == InputEventType::TouchDown) {
        // A finger that is already down without having been lifted (a lost event) starts over.
        if (record != nullptr) record->lifted = true;
        touchRecords_.push_back({.touch = {.finger = event.finger, .position = event.position}});
        return;
    }
    // A finger that is not down (its touch began before the game saw it) is left alone.
    if (record == nullptr) return;
    // Adds up over the events since the last frame: a finger that moves away and back still counts
    // as moved.
    record->moved = record->moved || record->touch.position != event.position;
    record->touch.position = event.position;
    if (event.type == InputEventType::TouchUp) record->lifted = true;
}

// An ended touch is published once and dropped at the start of the next pass. A tap between two
// frames reads Began in the first, Ended in the second and is gone in the third.
void Input::PublishTouches() {
    std::erase_if(touchRecords_, [](const TouchRecord& record) { return record.touch.phase == TouchPhase::Ended; });
    touches_.clear();
    for (TouchRecord& record : touchRecords_) {
        // A touch that began and ended between two frames begins in one frame and ends in the next.
        if (record.began) {
            record.touch.phase = TouchPhase::Began;
        } else if (record.lifted) {
            record.touch.phase = TouchPhase::Ended;
        } else {
            record.touch.phase = record.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        record.began = false;
        record.moved = false;
        touches_.push_back(record.touch);
    }
}

// The text goes into reported_ on first use, so a name read in each frame is logged once, while an
// axis and a button of the same unknown name get a line each.
void Input::ReportUnknown(const std::string& what, std::string_view name) {
    const std::string message = "input: no " + what + " named \"" + std::string(name) + "\"; it reads as 0 and up";
    if (reported_.insert(message).second && log_) log_(message);
}

}  // namespace leapling
