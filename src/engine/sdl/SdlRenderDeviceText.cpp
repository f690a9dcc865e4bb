/*
 * Turns strings into cached textures through SDL_ttf and draws or measures them. Drawing looks a
 * string up by font, size and text, opening the font and rendering the glyphs on a miss. White
 * text with kept pixels is queued for the band workers when the queue accepts it; other text goes
 * through the SDL renderer after the queue is flushed.
 */
#include "engine/sdl/SdlRenderDevice.h"

#include "engine/sdl/SdlDrawing.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <utility>

namespace leapling {

// Text, through SDL_ttf.

_TTF_Font* SdlRenderDevice::Font(const std::filesystem::path& file, int pixelSize) {
    // Size is part of the key, so one file used at two sizes is opened twice. A failed open throws
    // before anything is stored.
    const auto key = std::make_pair(file.string(), pixelSize);
    if (const auto known = fonts_.find(key); known != fonts_.end()) return known->second;
    TTF_Font* font = TTF_OpenFont(key.first.c_str(), pixelSize);
    if (font == nullptr) throw RenderError("cannot open the font " + file.generic_string() + ": " + TTF_GetError());
    fonts_.emplace(key, font);
    return font;
}

// Text is drawn white once and tinted when drawn, and kept while it is drawn every frame.
const SdlRenderDevice::TextEntry* SdlRenderDevice::Text(const std::filesystem::path& font, int pixelSize,
                                                        const std::string& text) {
    TextKey key{font.string(), pixelSize, text};
    if (const auto known = texts_.find(key); known != texts_.end()) {
        known->second.used = true;
        return &known->second;
    }
    // Empty text returns null without opening a font, and DrawText then draws nothing.
    if (text.empty()) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(Font(font, pixelSize), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (glyphs == nullptr) throw RenderError("cannot draw the text \"" + text + "\": " + TTF_GetError());
    TextEntry entry;
    entry.size = {glyphs->w, glyphs->h};
    entry.texture = SDL_CreateTextureFromSurface(renderer_, glyphs);
    // Offscreen, white text is blended straight into the output like an untinted picture.
    if (entry.texture != nullptr && surface_ != nullptr && glyphs->format->format == kDrawingFormat) {
        // The entry keeps the surface instead of freeing it, because queued draws point at its
        // pixels and spans until the next flush.
        entry.pixels = glyphs;
        entry.spans = Spans(*glyphs);
    } else {
        SDL_FreeSurface(glyphs);
    }
    if (entry.texture == nullptr) Fail("cannot draw the text \"" + text + "\"");
    return &texts_.emplace(std::move(key), entry).first->second;
}

void SdlRenderDevice::DrawText(const TextDraw& text) {
    const TextEntry* entry = Text(text.font, text.pixelSize, text.text);
    if (entry == nullptr) return;
    // Truncated as the software renderer truncates destination rectangles.
    const int left = static_cast<int>(text.position.x);
    const int top = static_cast<int>(text.position.y);
    // Queue also returns true for text wholly outside the output, so nothing more is drawn then.
    if (entry->pixels != nullptr && IsWhite(text.color) &&
        Queue(RowDraw::Kind::Blend, *entry->pixels, entry->spans, {0, 0, entry->size.w, entry->size.h}, left, top,
              {})) {
        return;
    }
    // Draws queued earlier must land first, or they would end up over this text.
    Flush();
    if (TextureEntry* target = TargetCanvas()) Settle(*target);
    SDL_SetTextureColorMod(entry->texture, Channel(text.color.r), Channel(text.color.g), Channel(text.color.b));
    SDL_SetTextureAlphaMod(entry->texture, Channel(text.color.a));
    const SDL_FRect to{text.position.x, text.position.y, static_cast<float>(entry->size.w),
                       static_cast<float>(entry->size.h)};
    SDL_RenderCopyF(renderer_, entry->texture, nullptr, &to);
}

PixelSize SdlRenderDevice::MeasureText(const std::filesystem::path& font, int pixelSize, const std::string& text) {
    PixelSize size;
    // Empty text leaves the size at its default and opens no font.
    if (!text.empty()) TTF_SizeUTF8(Font(font, pixelSize), text.c_str(), &size.w, &size.h);
    return size;
}

}  // namespace leapling
