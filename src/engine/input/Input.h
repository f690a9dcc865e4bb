#pragma once

#include "engine/input/ButtonState.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSettings.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Vector2.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace leapling {

class InputListener;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int64_t finger = 0;
    // A fraction of the screen from its top-left corner.
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

// What the player does with keyboard, gamepads, touch screen and mouse, as the game reads it during a frame.
// The back ends Feed device events between frames; the engine calls BeginFrame at the very start of each frame,
// which turns them into this frame's state: a press is "down" in exactly one frame, the smoothed axes move on by
// the real frame time (so menus work while the game is paused). The on-screen controls live in Virtual(), read
// separately: the game decides per device which one counts.
class Input {
public:
    // `log` reports names the game asks for that the settings do not know, once each.
    Input(InputSettings settings, std::function<void(const std::string&)> log);
    // The bindings point into the key table, so an Input stays where it was made.
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // A device event; while devices are diverted only gamepads plugging in and out get through.
    void Feed(const InputEvent& event);
    // An event that reaches the game whatever the devices do: the playback of a recording.
    void Apply(const InputEvent& event);
    void BeginFrame(double realDeltaSeconds);
    // Each listener sees every event applied and every frame start from now on (the recorders).
    void AddListener(InputListener* listener);
    void RemoveListener(InputListener* listener);

    // While a recording plays in place of the player, the devices are held off: their presses are only noted, so
    // any key or button can end the playback.
    void DivertDevices(bool divert);
    // Whether a key, gamepad button, mouse button or finger went down on a diverted device since the last call.
    bool TakeDivertedPress() { return std::exchange(divertedPress_, false); }
    // The bindings in use, and new ones in their place (a player's own): every axis and button starts again at
    // rest, so nothing held under the old bindings carries over.
    const InputSettings& Bindings() const { return bindings_; }
    void ReplaceBindings(InputSettings settings);

    // A binding screen asks for the next key or gamepad button that goes down: that press reaches nothing else
    // (no button, axis, menu or recording sees it, nor its release) and waits in TakeCapturedPress.
    struct CapturedPress {
        bool pad = false;
        int code = 0;  // the key (SDL scancode) or the pad button in the game's numbering
    };
    void CaptureNextPress() { capturing_ = true; }
    void CancelCapture() { capturing_ = false; }
    bool Capturing() const { return capturing_; }
    std::optional<CapturedPress> TakeCapturedPress() { return std::exchange(captured_, std::nullopt); }

    // Lets go of every key, button, stick and finger at once, without "went up" edges, as if nothing had ever
    // been held; gamepads stay plugged in and the mouse where it is.
    void Reset();

    // Named axes of the settings: smoothed, and raw (-1, 0 or 1 from keys and d-pad, the stick past its dead zone).
    float Axis(std::string_view name);
    float AxisRaw(std::string_view name);
    // -1 or 1 when one of the axis's keys or d-pad buttons went down this frame, else 0: a tap pressed and
    // released between two frames counts, though the raw value never saw it held.
    float AxisPressed(std::string_view name);
    // Whether the settings bind an axis of that name (asking does not log).
    bool HasAxis(std::string_view name) const;
    // Whether the settings bind a button of that name (asking does not log).
    bool HasButton(std::string_view name) const;
    // Named buttons: held, went down this frame, went up this frame.
    bool ButtonHeld(std::string_view name);
    bool ButtonDown(std::string_view name);
    bool ButtonUp(std::string_view name);

    // Keys by SDL key name ("Escape", "Left Shift").
    bool KeyHeld(std::string_view keyName);
    bool KeyDown(std::string_view keyName);
    bool KeyUp(std::string_view keyName);
    // Gamepad buttons in the game's numbering (PadButton), on any connected gamepad.
    bool PadButtonHeld(int button) const;
    bool PadButtonDown(int button) const;
    bool PadButtonUp(int button) const;
    // Any key or gamepad button went down this frame.
    bool AnyKeyDown() const;

    // The names of the connected gamepads, by slot.
    std::vector<std::string> GamepadNames() const;

    // Fingers on the screen in the order they touched it; a lifted finger is listed once more, as Ended.
    const std::vector<Touch>& Touches() const { return touches_; }
    Vector2 MousePosition() const { return mousePosition_; }
    // Mouse buttons: 0 left, 1 right, 2 middle.
    bool MouseButtonHeld(int button) const;
    bool MouseButtonDown(int button) const;
    bool MouseButtonUp(int button) const;

    VirtualInput& Virtual() { return virtual_; }

    // Asks for the device to vibrate for that long: the window back end rumbles the gamepads. Requests within
    // one frame merge into the longest.
    void Vibrate(int milliseconds) { pendingVibration_ = std::max(pendingVibration_, milliseconds); }
    // The vibration asked for since the last call, in milliseconds (0 for none), for the back end to carry out.
    int TakeVibration() { return std::exchange(pendingVibration_, 0); }

private:
    struct Pad {
        bool connected = false;
        std::string name;
        std::array<ButtonState, kPadButtonCount> buttons;
        std::array<float, kPadAxisCount> axes{};
    };
    // The states of a binding's keys, looked up once: every key bound is in keys_ from the start.
    using KeyStates = std::vector<const ButtonState*>;
    struct AxisState {
        AxisBinding binding;
        KeyStates negativeKeys;
        KeyStates positiveKeys;
        float raw = 0.0f;
        float digital = 0.0f;  // keys and d-pad, ramped
        float smoothed = 0.0f;
    };
    struct NamedButton {
        ButtonBinding binding;
        KeyStates keys;
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct TouchRecord {
        Touch touch;
        bool began = true;
        bool moved = false;
        bool lifted = false;
    };

    const ButtonState* KeyState(std::string_view keyName);
    KeyStates BoundKeys(const std::vector<int>& keys);
    // The pad slots that have ever had a gamepad: the others hold nothing and are skipped.
    std::span<Pad> UsedPads() { return std::span(pads_).first(usedPads_); }
    std::span<const Pad> UsedPads() const { return std::span(pads_).first(usedPads_); }
    const ButtonState* MouseState(int button) const;
    bool AnyPadButton(int button, bool (ButtonState::*test)() const) const;
    // -1, 0 or 1 from the axis's keys and d-pad buttons that pass `test` (held, or went down this frame).
    float DigitalDirection(const AxisState& axis, bool (ButtonState::*test)() const) const;
    float StickValue(const AxisBinding& binding) const;
    void UpdateAxis(AxisState& axis, float realDeltaSeconds) const;
    void UpdateButton(NamedButton& button) const;
    TouchRecord* FindTouch(int64_t finger);
    void ApplyTouch(const InputEvent& event);
    void PublishTouches();
    void ReportUnknown(const std::string& what, std::string_view name);
    template <class T>
    T* Find(std::vector<T>& items, std::string_view name, const char* what);

    // Whether the event is the press a binding screen waits for, or the release of one taken so; those go no
    // further.
    bool Captured(const InputEvent& event);

    std::function<void(const std::string&)> log_;
    InputSettings bindings_;
    bool capturing_ = false;
    std::optional<CapturedPress> captured_;
    // The keys and pad buttons whose presses were captured and whose releases are still to come.
    std::vector<CapturedPress> swallowed_;
    std::vector<InputListener*> listeners_;
    bool diverted_ = false;
    bool divertedPress_ = false;
    std::vector<AxisState> axes_;
    std::vector<NamedButton> buttons_;
    std::map<int, ButtonState> keys_;
    // Key names asked for, with their keys' states (nullptr: no key has the name): the device's name table and
    // keys_ are searched once per name, not every frame. Code asks for a handful of names, so a list is quickest.
    struct NamedKey {
        std::string name;
        const ButtonState* state = nullptr;
    };
    std::vector<NamedKey> keyNames_;
    std::array<Pad, kMaxPads> pads_;
    size_t usedPads_ = 0;
    std::vector<TouchRecord> touchRecords_;
    std::vector<Touch> touches_;
    Vector2 mousePosition_;
    std::array<ButtonState, kMouseButtonCount> mouseButtons_;
    VirtualInput virtual_;
    int pendingVibration_ = 0;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace leapling
