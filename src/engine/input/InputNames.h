#pragma once

#include "engine/input/InputEvent.h"

#include <optional>
#include <string>
#include <string_view>

namespace leapling {

// The names that project settings, input scripts and recordings give keys, gamepad buttons and sticks.
class InputNames {
public:
    // SDL's key names, ignoring case ("Left", "left shift").
    static std::optional<int> KeyFromName(std::string_view name);
    static std::string KeyName(int key);
    // Buttons by number, 0 to 13; the d-pad also as dpup, dpdown, dpleft, dpright.
    static std::optional<int> PadButtonFromName(std::string_view name);
    static std::string PadButtonName(int button);
    // leftx, lefty, rightx, righty.
    static std::optional<PadAxis> PadAxisFromName(std::string_view name);
    static std::string PadAxisName(PadAxis axis);
};

}  // namespace leapling
