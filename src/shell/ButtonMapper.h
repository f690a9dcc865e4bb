#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>
#include <vector>

namespace leapling {

// Keys that press the button on the same object: keyboard keys by name ("Escape", "Return") or gamepad buttons as
// "pad " and the button's number in the game's numbering ("pad 7" for start) or a d-pad direction, or a named button
// of the input settings as "button " and its name ("button Cancel"), which follows the player's bindings. A key
// listed twice presses twice.
class ButtonMapper : public Component {
public:
    std::vector<std::string> keys;

    static void Reflect(TypeBuilder<ButtonMapper>& type);

    void OnFrame() override;
};

}  // namespace leapling
