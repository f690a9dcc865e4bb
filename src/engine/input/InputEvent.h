#pragma once

#include "engine/math/Vector2.h"

#include <cstdint>
#include <string>

namespace leapling {

// Gamepad buttons by where they sit, in the game's numbering. The d-pad also feeds the axes bound to it.
enum class PadButton {
    South = 0,
    East = 1,
    West = 2,
    North = 3,
    LeftShoulder = 4,
    RightShoulder = 5,
    Back = 6,
    Start = 7,
    LeftStick = 8,
    RightStick = 9,
    DpadUp = 10,
    DpadDown = 11,
    DpadLeft = 12,
    DpadRight = 13,
};
inline constexpr int kPadButtonCount = 14;

// Gamepad sticks; y is positive upwards.
enum class PadAxis { LeftX = 0, LeftY = 1, RightX = 2, RightY = 3 };
inline constexpr int kPadAxisCount = 4;

// Gamepads are told apart by slot: 0 is the first one plugged in.
inline constexpr int kMaxPads = 8;

// Mouse buttons: 0 left, 1 right, 2 middle.
inline constexpr int kMouseButtonCount = 3;

enum class InputEventType {
    KeyDown,
    KeyUp,
    PadConnected,
    PadDisconnected,
    PadButtonDown,
    PadButtonUp,
    PadAxisMoved,
    TouchDown,
    TouchMoved,
    TouchUp,
    MouseMoved,
    MouseDown,
    MouseUp,
};

// One thing a device did, in the engine's terms: the window back end translates its events into these, input
// scripts hold them, and recordings write them. Positions are fractions of the screen from its top-left corner.
struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    // The key (an SDL scancode, see InputNames), pad button, pad axis or mouse button.
    int code = 0;
    int pad = 0;
    int64_t finger = 0;
    Vector2 position{};
    // A stick's value, -1 to 1.
    float value = 0.0f;
    // A connected gamepad's name.
    std::string name{};

    static InputEvent Key(int key, bool down) {
        return {.type = down ? InputEventType::KeyDown : InputEventType::KeyUp, .code = key};
    }
    static InputEvent PadConnected(int pad, std::string name) {
        return {.type = InputEventType::PadConnected, .pad = pad, .name = std::move(name)};
    }
    static InputEvent PadDisconnected(int pad) { return {.type = InputEventType::PadDisconnected, .pad = pad}; }
    static InputEvent PadButtonChange(int pad, int button, bool down) {
        return {.type = down ? InputEventType::PadButtonDown : InputEventType::PadButtonUp, .code = button, .pad = pad};
    }
    static InputEvent PadAxisMove(int pad, PadAxis axis, float value) {
        return {.type = InputEventType::PadAxisMoved, .code = static_cast<int>(axis), .pad = pad, .value = value};
    }
    static InputEvent Touch(InputEventType type, int64_t finger, Vector2 position) {
        return {.type = type, .finger = finger, .position = position};
    }
    static InputEvent MouseMove(Vector2 position) { return {.type = InputEventType::MouseMoved, .position = position}; }
    static InputEvent MouseButton(int button, bool down) {
        return {.type = down ? InputEventType::MouseDown : InputEventType::MouseUp, .code = button};
    }

    bool operator==(const InputEvent&) const = default;
};

}  // namespace leapling
