#pragma once

// What the SDL render device's .cpp files share: the pixel format it draws in, colours as bytes, the rows of its
// pictures and how it fails.

#include "engine/math/Color.h"
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace leapling {

inline constexpr Uint32 kDrawingFormat = SDL_PIXELFORMAT_ARGB8888;

inline Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

inline bool IsWhite(const Color& color) {
    return Channel(color.r) == 255 && Channel(color.g) == 255 && Channel(color.b) == 255 && Channel(color.a) == 255;
}

[[noreturn]] inline void Fail(const std::string& what) { throw RenderError(what + ": " + SDL_GetError()); }

inline Uint32* Row(const SDL_Surface& surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch);
}

}  // namespace leapling
