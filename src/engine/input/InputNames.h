#pragma once

#include "engine/input/InputEvent.h"

#include <optional>
#include <string>
#include <string_view>

namespace leapling {

// The names that project settings, input scripts and recordings give keys, gamepad buttons and sticks.
class InputNames {
public:
    // SDL's names of the physical keys ("Left", "A", "Left Shift", "Escape"), as printed on a US keyboard, read
    // ignoring case. A key is its SDL scancode, so bindings stay where they are on any layout. SDL's name table
    // works without starting SDL, so parsers and the headless runner use it too; this header keeps SDL out.
    static std::optional<int> KeyFromName(std::string_view name);
    // The name SDL gives a key, empty for a key without one. Two keys may share a name ("Return"); the key the
    // name reads back to stands for both.
    static std::string KeyName(int key);
    // Buttons by number, 0 to 13; the d-pad also as dpup, dpdown, dpleft, dpright.
    static std::optional<int> PadButtonFromName(std::string_view name);
    static std::string PadButtonName(int button);
    // leftx, lefty, rightx, righty.
    static std::optional<PadAxis> PadAxisFromName(std::string_view name);
    static std::string PadAxisName(PadAxis axis);
};

}  // namespace leapling
