/*
 * Translates codes for keys, gamepad buttons and stick axes to text and back. Keys go through
 * SDL's name table; the d-pad and the axes use small tables in which a name's place gives its
 * code, so their order must match the enums. A name that can't be read gives an empty optional.
 */
#include "engine/input/InputNames.h"

#include <SDL_keyboard.h>

#include <array>
#include <charconv>

namespace leapling {
namespace {

constexpr std::array<std::string_view, 4> kDpadNames{"dpup", "dpdown", "dpleft", "dpright"};
constexpr std::array<std::string_view, kPadAxisCount> kPadAxisNames{"leftx", "lefty", "rightx", "righty"};
constexpr int kFirstDpadButton = static_cast<int>(PadButton::DpadUp);

}  // namespace

std::optional<int> InputNames::KeyFromName(std::string_view name) {
    // SDL wants a terminated string, which a string_view does not promise.
    const std::string text(name);
    const SDL_Scancode key = SDL_GetScancodeFromName(text.c_str());
    if (key == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return static_cast<int>(key);
}

std::string InputNames::KeyName(int key) {
    if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES) return {};
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
}

std::optional<int> InputNames::PadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kDpadNames.size(); ++i) {
        if (name == kDpadNames[i]) return kFirstDpadButton + static_cast<int>(i);
    }
    int button = -1;
    // from_chars accepts part of a text, so the end is compared too: "7" reads as 7, "7x" as
    // nothing.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), button);
    if (error != std::errc() || end != name.data() + name.size() || button < 0 || button >= kPadButtonCount) {
        return std::nullopt;
    }
    return button;
}

std::string InputNames::PadButtonName(int button) {
    // The index stays inside the table only while the four d-pad buttons are the last ones before
    // kPadButtonCount.
    if (button >= kFirstDpadButton && button < kPadButtonCount) {
        return std::string(kDpadNames[static_cast<size_t>(button - kFirstDpadButton)]);
    }
    return std::to_string(button);
}

std::optional<PadAxis> InputNames::PadAxisFromName(std::string_view name) {
    for (size_t i = 0; i < kPadAxisNames.size(); ++i) {
        if (name == kPadAxisNames[i]) return static_cast<PadAxis>(i);
    }
    return std::nullopt;
}

std::string InputNames::PadAxisName(PadAxis axis) { return std::string(kPadAxisNames[static_cast<size_t>(axis)]); }

}  // namespace leapling
