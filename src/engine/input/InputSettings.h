#pragma once

#include "engine/input/InputEvent.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace leapling {

enum class DpadDirection { None, Horizontal, Vertical };

// A named axis: keys for each direction, a stick and the d-pad. Keys and the d-pad give -1, 0 or 1 and ramp the
// smoothed value; the stick counts past its dead zone and is passed through as it is.
struct AxisBinding {
    std::string name;
    std::vector<int> negativeKeys;
    std::vector<int> positiveKeys;
    std::optional<PadAxis> padAxis;
    DpadDirection dpad = DpadDirection::None;
    // Gamepad buttons that count as a direction, besides the d-pad named by `dpad` (a player's own bindings).
    std::vector<int> negativePadButtons;
    std::vector<int> positivePadButtons;
    // Stick values this close to 0 read 0; the rest is stretched back to the full 0 to 1.
    float deadZone = 0.2f;
    // Units per second the smoothed value moves towards a held direction, and back to 0 when none is held.
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    // Pressing the other direction drops the smoothed value to 0 first.
    bool snap = true;
};

// A named button: held while any of its keys or gamepad buttons is.
struct ButtonBinding {
    std::string name;
    std::vector<int> keys;
    std::vector<int> padButtons;
};

// The "input" section of assets/project.json.
struct InputSettings {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;

    // Reads the section; a ContentError names the file and the key at fault ("input.axes.Horizontal.gravity").
    static InputSettings Parse(const nlohmann::json& section, const std::string& file);
};

}  // namespace leapling
