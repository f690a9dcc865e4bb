#include "engine/sdl/SdlRenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace leapling {
namespace {

constexpr Uint32 kDrawingFormat = SDL_PIXELFORMAT_ARGB8888;

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_BlendMode SdlBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Add: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
        case BlendMode::Normal: break;
    }
    return SDL_BLENDMODE_BLEND;
}

[[noreturn]] void Fail(const std::string& what) { throw RenderError(what + ": " + SDL_GetError()); }

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : SdlRenderDevice(renderer, nullptr) {}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {
    // Counted by SDL_ttf, so several devices can live at once.
    if (TTF_Init() != 0) Fail("cannot start the text renderer");
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateOffscreen(PixelSize size) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, kDrawingFormat);
    if (surface == nullptr) Fail("cannot make a " + std::to_string(size.w) + "x" + std::to_string(size.h) + " picture");
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        SDL_FreeSurface(surface);
        Fail("cannot draw offscreen");
    }
    return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, surface));
}

SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    for (SDL_Texture* texture : textures_) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
    TTF_Quit();
    if (surface_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
}

PixelSize SdlRenderDevice::OutputSize() const {
    PixelSize size;
    SDL_GetRendererOutputSize(renderer_, &size.w, &size.h);
    return size;
}

TextureId SdlRenderDevice::Keep(SDL_Texture* texture) {
    if (!freeIds_.empty()) {
        const TextureId id = freeIds_.back();
        freeIds_.pop_back();
        textures_[static_cast<size_t>(id)] = texture;
        return id;
    }
    textures_.push_back(texture);
    return static_cast<TextureId>(textures_.size() - 1);
}

SDL_Texture* SdlRenderDevice::Get(TextureId texture) const {
    if (texture < 0 || static_cast<size_t>(texture) >= textures_.size()) return nullptr;
    return textures_[static_cast<size_t>(texture)];
}

TextureId SdlRenderDevice::LoadTexture(const std::filesystem::path& png) {
    SDL_Surface* picture = IMG_Load(png.string().c_str());
    if (picture == nullptr) {
        throw RenderError("cannot load the picture " + png.generic_string() + ": " + IMG_GetError());
    }
    // In the drawing format, the software renderer blends with its fast same-format loops.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(picture, kDrawingFormat, 0);
    SDL_FreeSurface(picture);
    if (converted == nullptr) Fail("cannot use the picture " + png.generic_string());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, converted);
    SDL_FreeSurface(converted);
    if (texture == nullptr) Fail("cannot use the picture " + png.generic_string());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return Keep(texture);
}

TextureId SdlRenderDevice::CreateTexture(PixelSize size, const std::vector<uint32_t>& pixels, bool smooth) {
    std::vector<uint32_t> converted(pixels.size());
    SDL_ConvertPixels(size.w, size.h, SDL_PIXELFORMAT_RGBA8888, pixels.data(), size.w * 4, kDrawingFormat,
                      converted.data(), size.w * 4);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, kDrawingFormat, SDL_TEXTUREACCESS_STATIC, size.w, size.h);
    if (texture == nullptr) Fail("cannot make a texture");
    SDL_UpdateTexture(texture, nullptr, converted.data(), size.w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return Keep(texture);
}

TextureId SdlRenderDevice::CreateTarget(PixelSize size) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, kDrawingFormat, SDL_TEXTUREACCESS_TARGET, size.w,
                                             size.h);
    if (texture == nullptr) Fail("cannot make a light map");
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return Keep(texture);
}

void SdlRenderDevice::DestroyTexture(TextureId texture) {
    SDL_Texture* sdl = Get(texture);
    if (sdl == nullptr) return;
    SDL_DestroyTexture(sdl);
    textures_[static_cast<size_t>(texture)] = nullptr;
    freeIds_.push_back(texture);
}

PixelSize SdlRenderDevice::TextureSize(TextureId texture) const {
    PixelSize size;
    if (SDL_Texture* sdl = Get(texture)) SDL_QueryTexture(sdl, nullptr, nullptr, &size.w, &size.h);
    return size;
}

void SdlRenderDevice::SetTarget(TextureId target) { SDL_SetRenderTarget(renderer_, Get(target)); }

void SdlRenderDevice::Clear(const Color& color) {
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::DrawQuad(const QuadDraw& quad) {
    SDL_Texture* texture = Get(quad.texture);
    if (texture == nullptr) return;
    SDL_SetTextureColorMod(texture, Channel(quad.color.r), Channel(quad.color.g), Channel(quad.color.b));
    SDL_SetTextureAlphaMod(texture, Channel(quad.color.a));
    SDL_SetTextureBlendMode(texture, SdlBlend(quad.blend));
    const SDL_Rect source{quad.source.x, quad.source.y, quad.source.w, quad.source.h};
    const SDL_Rect* from = quad.source.w > 0 ? &source : nullptr;
    const SDL_FRect to{quad.center.x - quad.size.x * 0.5f, quad.center.y - quad.size.y * 0.5f, quad.size.x,
                       quad.size.y};
    // The plain copy is much faster on the software renderer than the turning one.
    if (quad.angle == 0.0f && !quad.flipX && !quad.flipY) {
        SDL_RenderCopyF(renderer_, texture, from, &to);
        return;
    }
    const int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, texture, from, &to, quad.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderDevice::FillRect(Vector2 topLeft, Vector2 size, const Color& color) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    const SDL_FRect rect{topLeft.x, topLeft.y, size.x, size.y};
    SDL_RenderFillRectF(renderer_, &rect);
}

_TTF_Font* SdlRenderDevice::Font(const std::filesystem::path& file, int pixelSize) {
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
    if (text.empty()) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(Font(font, pixelSize), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (glyphs == nullptr) throw RenderError("cannot draw the text \"" + text + "\": " + TTF_GetError());
    TextEntry entry;
    entry.size = {glyphs->w, glyphs->h};
    entry.texture = SDL_CreateTextureFromSurface(renderer_, glyphs);
    SDL_FreeSurface(glyphs);
    if (entry.texture == nullptr) Fail("cannot draw the text \"" + text + "\"");
    return &texts_.emplace(std::move(key), entry).first->second;
}

void SdlRenderDevice::DrawText(const TextDraw& text) {
    const TextEntry* entry = Text(text.font, text.pixelSize, text.text);
    if (entry == nullptr) return;
    SDL_SetTextureColorMod(entry->texture, Channel(text.color.r), Channel(text.color.g), Channel(text.color.b));
    SDL_SetTextureAlphaMod(entry->texture, Channel(text.color.a));
    const SDL_FRect to{text.position.x, text.position.y, static_cast<float>(entry->size.w),
                       static_cast<float>(entry->size.h)};
    SDL_RenderCopyF(renderer_, entry->texture, nullptr, &to);
}

PixelSize SdlRenderDevice::MeasureText(const std::filesystem::path& font, int pixelSize, const std::string& text) {
    PixelSize size;
    if (!text.empty()) TTF_SizeUTF8(Font(font, pixelSize), text.c_str(), &size.w, &size.h);
    return size;
}

std::vector<uint32_t> SdlRenderDevice::ReadPixels() {
    int width = 0;
    int height = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(target, nullptr, nullptr, &width, &height);
    } else {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), width * 4) != 0) {
        Fail("cannot read the drawn pixels");
    }
    return pixels;
}

void SdlRenderDevice::SavePng(const std::filesystem::path& file) {
    SDL_SetRenderTarget(renderer_, nullptr);
    const PixelSize size = OutputSize();
    std::vector<uint32_t> pixels = ReadPixels();
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.w, size.h, 32, size.w * 4,
                                                              SDL_PIXELFORMAT_RGBA8888);
    if (picture == nullptr) Fail("cannot write " + file.generic_string());
    const int result = IMG_SavePNG(picture, file.string().c_str());
    SDL_FreeSurface(picture);
    if (result != 0) throw RenderError("cannot write " + file.generic_string() + ": " + IMG_GetError());
}

void SdlRenderDevice::Present() {
    SDL_RenderPresent(renderer_);
    for (auto item = texts_.begin(); item != texts_.end();) {
        if (item->second.used) {
            item->second.used = false;
            ++item;
        } else {
            SDL_DestroyTexture(item->second.texture);
            item = texts_.erase(item);
        }
    }
}

}  // namespace leapling
