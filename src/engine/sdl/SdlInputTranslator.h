#pragma once

#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>
#include <optional>

namespace leapling {

class Input;

// Turns SDL's events into the engine's input events: keys by scancode, game controllers into gamepad slots with
// the game's button numbering (by position: SDL's A is south), touches and the mouse as screen fractions. Keys a
// script cannot name are left out, so a recording holds everything the game saw.
class SdlInputTranslator {
public:
    SdlInputTranslator() = default;
    SdlInputTranslator(const SdlInputTranslator&) = delete;
    SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;
    ~SdlInputTranslator();

    void Translate(const SDL_Event& event, Input& input);
    // Rumbles every connected gamepad for the vibration the game asked for since the last call.
    void Vibrate(Input& input);

private:
    void TranslateKey(const SDL_KeyboardEvent& event, Input& input);
    void AddPad(int deviceIndex, Input& input);
    void RemovePad(SDL_JoystickID instance, Input& input);
    int SlotOf(SDL_JoystickID instance) const;
    void MoveMouse(Uint32 windowId, int x, int y, Input& input);

    std::array<SDL_GameController*, kMaxPads> pads_{};
    std::optional<Vector2> mouse_;
};

}  // namespace leapling
