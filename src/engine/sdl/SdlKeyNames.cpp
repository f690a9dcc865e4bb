/*
 * Converts through SDL's own scancode name table, turning unknown names into no key and
 * out-of-range numbers into an empty name.
 */
#include "engine/sdl/SdlKeyNames.h"

#include <SDL_keyboard.h>

namespace leapling {

std::optional<int> SdlKeyNames::KeyFromName(std::string_view name) {
    // SDL needs a terminated string, which a view does not promise.
    const std::string text(name);
    const SDL_Scancode key = SDL_GetScancodeFromName(text.c_str());
    if (key == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return static_cast<int>(key);
}

std::string SdlKeyNames::Name(int key) {
    if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES) return {};
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
}

}  // namespace leapling
