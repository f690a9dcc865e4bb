/*
 * Each SDL event goes through one switch that feeds the matching engine event to Input or drops
 * it; a mouse button may feed its position as well. An index into pads_ is the gamepad slot the
 * game sees. A device-added event fills a slot, and later button, axis and removal events find it
 * again by SDL's instance id, so a controller without a slot is ignored. mouse_ remembers the last
 * position fed, which keeps unchanged positions from being fed twice. Vibration runs the other
 * way, from Input to the open controllers.
 */
#include "engine/sdl/SdlInputTranslator.h"

#include "engine/input/Input.h"
#include "engine/input/InputNames.h"
#include "engine/input/InputScript.h"

#include <algorithm>

namespace leapling {
namespace {

// Buttons without a counterpart, such as the guide button, give nothing, and Translate drops their
// events.
std::optional<int> GameButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return static_cast<int>(PadButton::South);
        case SDL_CONTROLLER_BUTTON_B:
            return static_cast<int>(PadButton::East);
        case SDL_CONTROLLER_BUTTON_X:
            return static_cast<int>(PadButton::West);
        case SDL_CONTROLLER_BUTTON_Y:
            return static_cast<int>(PadButton::North);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return static_cast<int>(PadButton::LeftShoulder);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return static_cast<int>(PadButton::RightShoulder);
        case SDL_CONTROLLER_BUTTON_BACK:
            return static_cast<int>(PadButton::Back);
        case SDL_CONTROLLER_BUTTON_START:
            return static_cast<int>(PadButton::Start);
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return static_cast<int>(PadButton::LeftStick);
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return static_cast<int>(PadButton::RightStick);
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return static_cast<int>(PadButton::DpadUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return static_cast<int>(PadButton::DpadDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return static_cast<int>(PadButton::DpadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return static_cast<int>(PadButton::DpadRight);
        default:
            return std::nullopt;
    }
}

// SDL counts left, middle, right from 1, the game left, right, middle from 0: SDL's 3 becomes 1,
// and its 2 stays 2. Side buttons give nothing.
std::optional<int> GameMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return std::nullopt;
    }
}

// Used for touches only: a finger at 1.02 is fed as 1, while MoveMouse feeds its fractions
// unclamped.
Vector2 ClampToScreen(float x, float y) { return {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)}; }

}  // namespace

SdlInputTranslator::~SdlInputTranslator() {
    // pads_ owns its open controllers, so this must run while SDL's controller subsystem is still
    // up.
    for (SDL_GameController* pad : pads_) {
        if (pad != nullptr) SDL_GameControllerClose(pad);
    }
}

void SdlInputTranslator::Vibrate(Input& input) {
    const int milliseconds = input.TakeVibration();
    if (milliseconds <= 0) return;
    for (SDL_GameController* pad : pads_) {
        // The low-frequency motor runs at about 37 percent and the high-frequency one at 75. A new
        // call replaces a rumble still running.
        if (pad != nullptr) SDL_GameControllerRumble(pad, 0x6000, 0xC000, static_cast<Uint32>(milliseconds));
    }
}

void SdlInputTranslator::Translate(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event.key, input);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, good only for opening the pad; in the other
            // controller events it is the instance id.
            AddPad(event.cdevice.which, input);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            RemovePad(event.cdevice.which, input);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int slot = SlotOf(event.cbutton.which);
            const std::optional<int> button = GameButton(event.cbutton.button);
            if (slot >= 0 && button) {
                input.Feed(InputEvent::PadButtonChange(slot, *button, event.type == SDL_CONTROLLERBUTTONDOWN));
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int slot = SlotOf(event.caxis.which);
            const Uint8 axis = event.caxis.axis;
            // The triggers are not read.
            if (slot < 0 || axis > SDL_CONTROLLER_AXIS_RIGHTY) break;
            // SDL's range is lopsided: -32768 / 32767 is just below -1, so it is clamped.
            float value = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
            // SDL's y grows downwards; the game's upwards.
            if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) value = -value;
            // The cast keeps SDL's numbers 0 to 3 (left x, left y, right x, right y), so PadAxis
            // has to use the same order.
            input.Feed(InputEvent::PadAxisMove(slot, static_cast<PadAxis>(axis), value));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL makes up from the mouse are the mouse's.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const InputEventType type = event.type == SDL_FINGERDOWN ? InputEventType::TouchDown
                : event.type == SDL_FINGERUP                         ? InputEventType::TouchUp
                                                                     : InputEventType::TouchMoved;
            const Vector2 position = ClampToScreen(event.tfinger.x, event.tfinger.y);
            input.Feed(InputEvent::Touch(type, event.tfinger.fingerId, position));
            break;
        }
        case SDL_MOUSEMOTION:
            // A mouse SDL makes up from touches is left to the touches.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                MoveMouse(event.motion.windowID, event.motion.x, event.motion.y, input);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const std::optional<int> button = GameMouseButton(event.button.button);
            if (event.button.which == SDL_TOUCH_MOUSEID || !button) break;
            // The position goes first, so the game sees the button change where it happened;
            // MoveMouse feeds nothing if the pointer has not moved.
            MoveMouse(event.button.windowID, event.button.x, event.button.y, input);
            input.Feed(InputEvent::MouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN));
            break;
        }
        default:
            break;
    }
}

void SdlInputTranslator::TranslateKey(const SDL_KeyboardEvent& event, Input& input) {
    // Held keys repeat; the game sees one press.
    if (event.repeat != 0) return;
    // The key goes to its name and back, so scancodes sharing a name reach the game as the one key
    // that name reads back to.
    const std::string name = InputNames::KeyName(event.keysym.scancode);
    if (name.empty() || name.find('#') != std::string::npos) return;
    const std::optional<int> key = InputNames::KeyFromName(name);
    if (key) input.Feed(InputEvent::Key(*key, event.type == SDL_KEYDOWN));
}

void SdlInputTranslator::AddPad(int deviceIndex, Input& input) {
    if (SDL_IsGameController(deviceIndex) != SDL_TRUE) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // The lowest free slot is taken: if pads 0 and 1 are connected and 0 is unplugged, the next
    // pad becomes 0.
    const auto freeSlot = std::find(pads_.begin(), pads_.end(), nullptr);
    // Already known (SDL tells of pads present at start more than once) or no slot left.
    if (SlotOf(instance) >= 0 || freeSlot == pads_.end()) {
        // SDL counts repeated opens of one controller, so for a known pad this gives back only the
        // extra open and the slot's handle stays valid.
        SDL_GameControllerClose(controller);
        return;
    }
    *freeSlot = controller;
    // SDL may return null here, which a string cannot be built from.
    const char* name = SDL_GameControllerName(controller);
    input.Feed(InputEvent::PadConnected(static_cast<int>(freeSlot - pads_.begin()),
                                        InputScript::WritableName(name != nullptr ? name : "")));
}

void SdlInputTranslator::RemovePad(SDL_JoystickID instance, Input& input) {
    const int slot = SlotOf(instance);
    if (slot < 0) return;
    SDL_GameControllerClose(pads_[static_cast<size_t>(slot)]);
    // Emptied along with the close, because SlotOf queries every handle that is not null.
    pads_[static_cast<size_t>(slot)] = nullptr;
    input.Feed(InputEvent::PadDisconnected(slot));
}

// Returns -1 for an unknown instance; callers must check before indexing pads_.
int SdlInputTranslator::SlotOf(SDL_JoystickID instance) const {
    for (size_t slot = 0; slot < pads_.size(); ++slot) {
        if (pads_[slot] != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[slot])) == instance) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}

void SdlInputTranslator::MoveMouse(Uint32 windowId, int x, int y, Input& input) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    // Sizes stay zero when the window is gone, and the event is then dropped before the division.
    // Otherwise x = 400 in a window 1600 wide gives 0.25.
    int width = 0;
    int height = 0;
    if (window != nullptr) SDL_GetWindowSize(window, &width, &height);
    if (width <= 0 || height <= 0) return;
    const Vector2 position{static_cast<float>(x) / static_cast<float>(width),
                           static_cast<float>(y) / static_cast<float>(height)};
    // mouse_ starts empty, which equals no position, so the first one is always fed.
    if (mouse_ == position) return;
    mouse_ = position;
    input.Feed(InputEvent::MouseMove(position));
}

}  // namespace leapling
