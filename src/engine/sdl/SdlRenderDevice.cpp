#include "engine/sdl/SdlRenderDevice.h"

#include "engine/sdl/SdlDrawing.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <tuple>

namespace leapling {
namespace {

// Threads beside the caller's that draw offscreen bands: a few share a frame well without crowding a busy machine.
constexpr int kHelpers = 3;
// On a GPU, pictures drawn over at least this many pixels are drawn as their pieces.
constexpr float kPiecesArea = 64.0f * 64.0f;
// No picture on a screen is drawn this large (in pixels, each way); beyond it the software renderer's whole-pixel
// rectangles overflow and its turning copy allocates a picture of that size, so there such a draw is left out.
constexpr float kMaxQuadPixels = 32768.0f;
// The largest scaled copy kept (each way): a bigger one costs more memory than it saves time, and is drawn scaled.
constexpr int kMaxPreScaledPixels = 4096;

int HelperCount() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, kHelpers);
}

SDL_BlendMode SdlBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Add:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
        case BlendMode::Copy:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Normal:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Keeps the textures drawn since the last frame was shown and destroys the rest.
template <typename Cache>
void DropUnused(Cache& cache) {
    for (auto item = cache.begin(); item != cache.end();) {
        if (item->second.used) {
            item->second.used = false;
            ++item;
        } else {
            item->second.Free();
            item = cache.erase(item);
        }
    }
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool HasTranslucentPixels(const SDL_Surface& picture) {
    for (int y = 0; y < picture.h; ++y) {
        const Uint32* row = Row(picture, y);
        const auto partly = [](Uint32 pixel) { return pixel >> 24 != 0 && pixel >> 24 != 255; };
        if (std::any_of(row, row + picture.w, partly)) return true;
    }
    return false;
}

// A picture's alpha, row by row, for cutting it into pieces.
std::vector<uint8_t> Alpha(const SDL_Surface& picture) {
    std::vector<uint8_t> alpha;
    alpha.reserve(static_cast<size_t>(picture.w) * static_cast<size_t>(picture.h));
    for (int y = 0; y < picture.h; ++y) {
        const Uint32* row = Row(picture, y);
        for (int x = 0; x < picture.w; ++x) alpha.push_back(static_cast<uint8_t>(row[x] >> 24));
    }
    return alpha;
}

}  // namespace

void SdlRenderDevice::ScaledTexture::Free() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    SDL_FreeSurface(pixels);
}

void SdlRenderDevice::TextEntry::Free() {
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(pixels);
}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : SdlRenderDevice(renderer, nullptr) {}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer),
      surface_(surface),
      software_(IsSoftware(renderer)),
      // Only offscreen pictures are drawn by the device itself.
      workers_(surface != nullptr ? HelperCount() : 0) {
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
    for (auto& [key, entry] : texts_) entry.Free();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    for (TextureEntry& entry : textures_) Release(entry);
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

bool SdlRenderDevice::ScaledKey::operator<(const ScaledKey& other) const {
    return std::tie(source.x, source.y, source.w, source.h, size.w, size.h, flipX, flipY) <
        std::tie(other.source.x, other.source.y, other.source.w, other.source.h, other.size.w, other.size.h,
                 other.flipX, other.flipY);
}

TextureId SdlRenderDevice::Keep(SDL_Texture* texture, SDL_Surface* pixels, bool smooth) {
    TextureEntry entry{texture, software_ ? pixels : nullptr, smooth, {}};
    entry.translucent = entry.pixels == nullptr || HasTranslucentPixels(*entry.pixels);
    if (entry.pixels != nullptr) entry.spans = Spans(*entry.pixels);
    if (!software_ && pixels != nullptr) {
        entry.pieces = std::make_unique<PicturePieces>(PixelSize{pixels->w, pixels->h}, Alpha(*pixels));
        SDL_FreeSurface(pixels);
    }
    if (!freeIds_.empty()) {
        const TextureId id = freeIds_.back();
        freeIds_.pop_back();
        textures_[static_cast<size_t>(id)] = std::move(entry);
        return id;
    }
    textures_.push_back(std::move(entry));
    return static_cast<TextureId>(textures_.size() - 1);
}

SDL_Texture* SdlRenderDevice::Get(TextureId texture) const {
    if (texture < 0 || static_cast<size_t>(texture) >= textures_.size()) return nullptr;
    return textures_[static_cast<size_t>(texture)].texture;
}

void SdlRenderDevice::Release(TextureEntry& entry) {
    for (auto& [key, scaled] : entry.scaled) scaled.Free();
    if (entry.pixels != nullptr) SDL_FreeSurface(entry.pixels);
    SDL_FreeSurface(entry.canvas);
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    entry = {};
}

// A sharp picture's pixels repeat over whole blocks, which is the renderer's own nearest-pixel scaling; a smooth
// one is stretched with the same filter the renderer stretches it with before blending.
const SdlRenderDevice::ScaledTexture* SdlRenderDevice::Scaled(TextureEntry& entry, const ScaledKey& key) {
    if (const auto known = entry.scaled.find(key); known != entry.scaled.end()) {
        known->second.used = true;
        return &known->second;
    }
    SDL_Texture* texture = nullptr;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, key.size.w, key.size.h, 32, kDrawingFormat);
    if (picture != nullptr && entry.smooth) {
        const SDL_Rect from{key.source.x, key.source.y, key.source.w, key.source.h};
        if (SDL_SoftStretchLinear(entry.pixels, &from, picture, nullptr) == 0) {
            texture = SDL_CreateTextureFromSurface(renderer_, picture);
        }
    } else if (picture != nullptr) {
        const int factorX = key.size.w / key.source.w;
        const int factorY = key.size.h / key.source.h;
        for (int y = 0; y < key.size.h; ++y) {
            const int fromY = key.source.y + (key.flipY ? key.size.h - 1 - y : y) / factorY;
            const Uint32* from = Row(*entry.pixels, fromY) + key.source.x;
            Uint32* to = Row(*picture, y);
            for (int x = 0; x < key.size.w; ++x) to[x] = from[(key.flipX ? key.size.w - 1 - x : x) / factorX];
        }
        texture = SDL_CreateTextureFromSurface(renderer_, picture);
    }
    if (texture == nullptr) {
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
    // Without one (out of memory) the picture is scaled at each draw instead.
    const bool translucent = picture == nullptr || HasTranslucentPixels(*picture);
    std::vector<RowSpan> spans = picture != nullptr ? Spans(*picture) : std::vector<RowSpan>{};
    return &entry.scaled.emplace(key, ScaledTexture{texture, picture, translucent, std::move(spans), true})
                .first->second;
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
    if (texture == nullptr) {
        SDL_FreeSurface(converted);
        Fail("cannot use the picture " + png.generic_string());
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return Keep(texture, converted, false);
}

TextureId SdlRenderDevice::CreateTexture(PixelSize size, const std::vector<uint32_t>& pixels, bool smooth) {
    SDL_Surface* converted = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, kDrawingFormat);
    if (converted == nullptr) Fail("cannot make a texture");
    SDL_ConvertPixels(size.w, size.h, SDL_PIXELFORMAT_RGBA8888, pixels.data(), size.w * 4, kDrawingFormat,
                      converted->pixels, converted->pitch);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, kDrawingFormat, SDL_TEXTUREACCESS_STATIC, size.w, size.h);
    if (texture == nullptr) {
        SDL_FreeSurface(converted);
        Fail("cannot make a texture");
    }
    SDL_UpdateTexture(texture, nullptr, converted->pixels, converted->pitch);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return Keep(texture, converted, smooth);
}

TextureId SdlRenderDevice::CreateTarget(PixelSize size) { return MakeTarget(size, true); }

TextureId SdlRenderDevice::CreatePixelTarget(PixelSize size) { return MakeTarget(size, false); }

TextureId SdlRenderDevice::MakeTarget(PixelSize size, bool smooth) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, kDrawingFormat, SDL_TEXTUREACCESS_TARGET, size.w, size.h);
    if (texture == nullptr) Fail("cannot make a drawing target");
    SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const TextureId id = Keep(texture, nullptr, smooth);
    // Without a canvas (out of memory) the renderer draws into the target itself.
    if (surface_ != nullptr) {
        textures_[static_cast<size_t>(id)].canvas =
            SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, kDrawingFormat);
    }
    return id;
}

SdlRenderDevice::TextureEntry* SdlRenderDevice::TargetCanvas() {
    if (Get(target_) == nullptr || textures_[static_cast<size_t>(target_)].canvas == nullptr) return nullptr;
    return &textures_[static_cast<size_t>(target_)];
}

// Brings the drawing target's canvas up to date with what the renderer drew into the target.
bool SdlRenderDevice::CatchUp(TextureEntry& target) {
    if (target.canvasAhead) return true;
    SDL_Surface& canvas = *target.canvas;
    target.canvasAhead = SDL_RenderReadPixels(renderer_, nullptr, kDrawingFormat, canvas.pixels, canvas.pitch) == 0;
    return target.canvasAhead;
}

// Hands what was drawn into a canvas to its texture before the renderer uses the texture.
void SdlRenderDevice::Settle(TextureEntry& entry) {
    if (!entry.canvasAhead) return;
    Flush();
    SDL_UpdateTexture(entry.texture, nullptr, entry.canvas->pixels, entry.canvas->pitch);
    entry.canvasAhead = false;
}

void SdlRenderDevice::DestroyTexture(TextureId texture) {
    if (Get(texture) == nullptr) return;
    Flush();
    // The renderer draws to the output again when its target goes.
    if (texture == target_) target_ = kNoTexture;
    Release(textures_[static_cast<size_t>(texture)]);
    freeIds_.push_back(texture);
}

PixelSize SdlRenderDevice::TextureSize(TextureId texture) const {
    PixelSize size;
    if (SDL_Texture* sdl = Get(texture)) SDL_QueryTexture(sdl, nullptr, nullptr, &size.w, &size.h);
    return size;
}

void SdlRenderDevice::SetTarget(TextureId target) {
    // Unclipped before it is left, so the renderer does not bring the clip back when it returns to this target.
    SetClip(std::nullopt);
    target_ = Get(target) != nullptr ? target : kNoTexture;
    SDL_SetRenderTarget(renderer_, Get(target));
}

void SdlRenderDevice::SetClip(const std::optional<PixelRect>& clip) {
    if (!clip && !clipped_) return;
    Flush();
    if (TextureEntry* target = TargetCanvas()) Settle(*target);
    const SDL_Rect rect = clip ? SDL_Rect{clip->x, clip->y, clip->w, clip->h} : SDL_Rect{};
    SDL_RenderSetClipRect(renderer_, clip ? &rect : nullptr);
    clipped_ = clip.has_value();
}

void SdlRenderDevice::Clear(const Color& color) {
    TextureEntry* target = TargetCanvas();
    // Clearing ignores blending and clipping, so filling the pixels is what the renderer does.
    SDL_Surface* out = target != nullptr            ? target->canvas
        : SDL_GetRenderTarget(renderer_) == nullptr ? surface_
                                                    : nullptr;
    if (out != nullptr) {
        SDL_RenderFlush(renderer_);
        if (target != nullptr) target->canvasAhead = true;
        const Uint32 fill =
            SDL_MapRGBA(out->format, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
        pending_.push_back({RowDraw::Kind::Fill, out, nullptr, nullptr, {0, 0, out->w, out->h}, 0, 0, fill, {}});
        return;
    }
    Flush();
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_RenderClear(renderer_);
}

const SdlRenderDevice::ScaledTexture* SdlRenderDevice::PreScaled(TextureEntry& entry, const QuadDraw& quad) {
    if (entry.pixels == nullptr || quad.angle != 0.0f) return nullptr;
    ScaledKey key{quad.source.w > 0 ? quad.source : PixelRect{0, 0, entry.pixels->w, entry.pixels->h},
                  // Truncated as the software renderer truncates destination sizes.
                  {static_cast<int>(quad.size.x), static_cast<int>(quad.size.y)},
                  quad.flipX,
                  quad.flipY};
    const PixelRect& source = key.source;
    const bool inside = source.x >= 0 && source.y >= 0 && source.w > 0 && source.h > 0 &&
        source.x + source.w <= entry.pixels->w && source.y + source.h <= entry.pixels->h;
    const bool flipped = key.flipX || key.flipY;
    const bool scaling = key.size.w != source.w || key.size.h != source.h;
    // The turning copy that mirrors samples smooth pictures its own way, so those are left to it.
    // An empty frame (w or h 0) must never reach the whole-multiple test below.
    if (!inside || key.size.w > kMaxPreScaledPixels || key.size.h > kMaxPreScaledPixels) return nullptr;
    const bool fits = entry.smooth ? scaling && !flipped && key.size.w > 0 && key.size.h > 0
                                   : (scaling || flipped) && key.size.w >= source.w && key.size.h >= source.h &&
            key.size.w % source.w == 0 && key.size.h % source.h == 0;
    return fits ? Scaled(entry, key) : nullptr;
}

void SdlRenderDevice::DrawQuad(const QuadDraw& quad) {
    if (Get(quad.texture) == nullptr) return;
    const bool drawable = std::fabs(quad.size.x) <= kMaxQuadPixels && std::fabs(quad.size.y) <= kMaxQuadPixels &&
        std::fabs(quad.center.x) <= kMaxQuadPixels && std::fabs(quad.center.y) <= kMaxQuadPixels;
    if (software_ && !drawable) return;
    TextureEntry& entry = textures_[static_cast<size_t>(quad.texture)];
    if (MultiplyStretched(entry, quad)) return;
    if (DrawPieces(entry, quad)) return;
    // The software renderer copies a picture at its own size many times faster than it scales or mirrors one.
    const ScaledTexture* prescaled = PreScaled(entry, quad);
    if (DrawDirect(entry, prescaled, quad)) return;
    Flush();
    Settle(entry);
    if (TextureEntry* target = TargetCanvas()) Settle(*target);
    SDL_Texture* scaled = prescaled != nullptr ? prescaled->texture : nullptr;
    SDL_Texture* texture = scaled != nullptr ? scaled : entry.texture;
    const bool flipX = scaled == nullptr && quad.flipX;
    const bool flipY = scaled == nullptr && quad.flipY;
    SDL_SetTextureColorMod(texture, Channel(quad.color.r), Channel(quad.color.g), Channel(quad.color.b));
    SDL_SetTextureAlphaMod(texture, Channel(quad.color.a));
    SDL_SetTextureBlendMode(texture, SdlBlend(quad.blend));
    const SDL_Rect source{quad.source.x, quad.source.y, quad.source.w, quad.source.h};
    const SDL_Rect* from = scaled == nullptr && quad.source.w > 0 ? &source : nullptr;
    const SDL_FRect to{quad.center.x - quad.size.x * 0.5f, quad.center.y - quad.size.y * 0.5f, quad.size.x,
                       quad.size.y};
    // The plain copy is much faster on the software renderer than the turning one.
    if (quad.angle == 0.0f && !flipX && !flipY) {
        SDL_RenderCopyF(renderer_, texture, from, &to);
        return;
    }
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, texture, from, &to, quad.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

bool SdlRenderDevice::DrawPieces(TextureEntry& entry, const QuadDraw& quad) {
    // Small pictures cost more in triangles than they save in fill; a turned one would need its pieces turned too.
    if (entry.pieces == nullptr || quad.blend != BlendMode::Normal || quad.angle != 0.0f ||
        std::fabs(quad.size.x * quad.size.y) < kPiecesArea) {
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(entry.texture, nullptr, nullptr, &width, &height);
    const PixelRect source = quad.source.w > 0 ? quad.source : PixelRect{0, 0, width, height};
    if (source.w <= 0 || source.h <= 0 || width <= 0 || height <= 0) return false;
    const std::vector<PicturePieces::Piece>& pieces = entry.pieces->Of(source);
    const float left = quad.center.x - quad.size.x * 0.5f;
    const float top = quad.center.y - quad.size.y * 0.5f;
    const float perPixelX = quad.size.x / static_cast<float>(source.w);
    const float perPixelY = quad.size.y / static_cast<float>(source.h);
    const SDL_Color color{Channel(quad.color.r), Channel(quad.color.g), Channel(quad.color.b), Channel(quad.color.a)};
    // A corner of the picture's pixel grid and where it lands; pieces that meet share their corners exactly, so
    // no pixel along a seam is drawn twice or missed.
    const auto corner = [&](int x, int y) {
        const int across = quad.flipX ? source.x + source.w - x : x - source.x;
        const int down = quad.flipY ? source.y + source.h - y : y - source.y;
        return SDL_Vertex{
            {left + static_cast<float>(across) * perPixelX, top + static_cast<float>(down) * perPixelY},
            color,
            {static_cast<float>(x) / static_cast<float>(width), static_cast<float>(y) / static_cast<float>(height)}};
    };
    Flush();
    if (TextureEntry* target = TargetCanvas()) Settle(*target);
    SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(entry.texture, 255);
    for (const bool opaque : {true, false}) {
        vertices_.clear();
        indices_.clear();
        for (const PicturePieces::Piece& piece : pieces) {
            if (piece.opaque != opaque) continue;
            const int first = static_cast<int>(vertices_.size());
            const PixelRect& r = piece.rect;
            vertices_.push_back(corner(r.x, r.y));
            vertices_.push_back(corner(r.x + r.w, r.y));
            vertices_.push_back(corner(r.x + r.w, r.y + r.h));
            vertices_.push_back(corner(r.x, r.y + r.h));
            for (const int index : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + index);
        }
        if (indices_.empty()) continue;
        // Opaque pixels drawn at full alpha replace what is below, as blending them would.
        SDL_SetTextureBlendMode(entry.texture, opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, entry.texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    return true;
}

void SdlRenderDevice::FillRect(Vector2 topLeft, Vector2 size, const Color& color, BlendMode blend) {
    Flush();
    if (TextureEntry* target = TargetCanvas()) Settle(*target);
    SDL_SetRenderDrawBlendMode(renderer_, SdlBlend(blend));
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    const SDL_FRect rect{topLeft.x, topLeft.y, size.x, size.y};
    SDL_RenderFillRectF(renderer_, &rect);
}

std::vector<uint32_t> SdlRenderDevice::ReadPixels() {
    Flush();
    if (TextureEntry* target = TargetCanvas()) Settle(*target);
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
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.w, size.h, 32, size.w * 4, SDL_PIXELFORMAT_RGBA8888);
    if (picture == nullptr) Fail("cannot write " + file.generic_string());
    const int result = IMG_SavePNG(picture, file.string().c_str());
    SDL_FreeSurface(picture);
    if (result != 0) throw RenderError("cannot write " + file.generic_string() + ": " + IMG_GetError());
}

void SdlRenderDevice::Present() {
    Flush();
    SDL_RenderPresent(renderer_);
    for (TextureEntry& entry : textures_) DropUnused(entry.scaled);
    DropUnused(texts_);
}

}  // namespace leapling
