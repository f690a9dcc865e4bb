#pragma once

#include "engine/input/InputSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace leapling {

enum class BindingDevice { Keyboard, Gamepad };

// One thing the player can rebind: a named button of the input settings, or one direction of a named axis.
struct ControlAction {
    std::string id;       // "Jump", "Left", "Confirm"
    std::string english;  // its name on the controls screen
    std::string portuguese;
    std::string binding;   // the button or axis of the input settings
    int direction = 0;     // 0 for a button; -1 or 1 for the negative or positive side of an axis
    bool inPlay = false;   // read while playing
    bool inMenus = false;  // read by the menus
};

// The player's own bindings over the project's: every action's keys and gamepad buttons, first the one the
// screens show. Rebinding replaces an action's first key (or button); a key that another action read at the same
// time (in play, in the menus) already uses moves over to take the replaced one's place, so no key does two things
// at once. What the controls screen does not show (the arrow-only and map-panning axes, "Fire") lets go of a key an
// action took from it. The bindings are kept in the saved state as JSON text.
class ControlBindings {
public:
    explicit ControlBindings(InputSettings defaults);

    static const std::vector<ControlAction>& Actions();
    static const ControlAction* FindAction(const std::string& id);

    // The keys (SDL scancodes) or gamepad buttons of an action, first the one shown.
    std::vector<int> Codes(const ControlAction& action, BindingDevice device) const;
    // The name the screens show for an action's first key or button ("SPACE", "SOUTH"), "-" for none; the gamepad's
    // buttons in Portuguese for the language "pt".
    std::string Shown(const ControlAction& action, BindingDevice device, const std::string& language) const;

    void Rebind(const ControlAction& action, BindingDevice device, int code);
    void Reset();
    bool IsDefault() const;

    // The input settings to use: the project's with the actions' lists in place.
    InputSettings Settings() const;
    // "" while every action has the project's bindings.
    std::string Save() const;
    // Reads what Save wrote over the project's; on damaged text nothing changes and the reason comes back.
    std::optional<std::string> Load(const std::string& text);

private:
    struct Lists {
        std::vector<int> keys;
        std::vector<int> pad;
    };
    // An action's place in Actions(); actions are always taken from that list.
    static size_t IndexOf(const ControlAction& action);
    Lists ListsOf(const InputSettings& settings, const ControlAction& action) const;
    std::vector<int>& Of(const ControlAction& action, BindingDevice device);

    InputSettings defaults_;
    std::vector<Lists> lists_;  // by action, in the order of Actions()
};

}  // namespace leapling
