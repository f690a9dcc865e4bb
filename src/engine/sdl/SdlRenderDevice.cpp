#include "engine/sdl/SdlRenderDevice.h"

#include "engine/sdl/PixelMath.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <tuple>

namespace leapling {
namespace {

constexpr Uint32 kDrawingFormat = SDL_PIXELFORMAT_ARGB8888;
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

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

bool IsWhite(const Color& color) {
    return Channel(color.r) == 255 && Channel(color.g) == 255 && Channel(color.b) == 255 && Channel(color.a) == 255;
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

[[noreturn]] void Fail(const std::string& what) { throw RenderError(what + ": " + SDL_GetError()); }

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

Uint32* Row(const SDL_Surface& surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch);
}

// Blends a row of a picture over a row of output bit for bit as the software renderer's unscaled copy does: opaque
// pixels are copied, clear ones skipped, the rest mixed with each product rounded down, the output's alpha taking
// the picture's at full weight.
#if defined(__SSE2__)
// Each pixel's fourth lane copied to all four of its lanes, for two pixels widened to 16-bit lanes.
__m128i AlphaLanes(__m128i pixels) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// The colour lanes of two pixels widened to 16 bits; the alpha lanes are zero.
const __m128i kColourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);

// BlendRow's mixing for two pixels widened to 16-bit lanes.
__m128i MixedPair(__m128i source, __m128i under) {
    const __m128i alpha = AlphaLanes(source);
    const __m128i weight =
        _mm_or_si128(_mm_and_si128(alpha, kColourLanes), _mm_andnot_si128(kColourLanes, _mm_set1_epi16(255)));
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(source, weight), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(under, rest), 8));
}

// BlendRow four pixels at a time; returns how many it did.
int BlendWide(Uint32* out, const Uint32* picture, int count) {
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + x));
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m128i mixed =
            _mm_packus_epi16(MixedPair(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(under, zero)),
                             MixedPair(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(under, zero)));
        const __m128i alpha = _mm_srli_epi32(source, 24);
        const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const __m128i picked = _mm_or_si128(_mm_and_si128(opaque, source), _mm_and_si128(clear, under));
        const __m128i blended = _mm_or_si128(picked, _mm_andnot_si128(_mm_or_si128(opaque, clear), mixed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), blended);
    }
    return x;
}
#endif

void BlendRow(Uint32* out, const Uint32* picture, int count) {
    int x = 0;
#if defined(__SSE2__)
    x = BlendWide(out, picture, count);
#endif
    for (; x < count; ++x) {
        const Uint32 source = picture[x];
        const Uint32 alpha = source >> 24;
        if (alpha == 255) {
            out[x] = source;
        } else if (alpha != 0) {
            Uint32 mixed = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const Uint32 weight = shift == 24 ? 255 : alpha;
                const Uint32 from = (source >> shift) & 0xFF;
                const Uint32 under = (out[x] >> shift) & 0xFF;
                mixed |= ((from * weight >> 8) + (under * (255 - alpha) >> 8)) << shift;
            }
            out[x] = mixed;
        }
    }
}

// The same for a picture whose pixels are all clear or opaque, picking each without a branch so the compiler can
// handle many at once and pixel art's runs of both cost no mispredictions.
void CutOutRow(Uint32* out, const Uint32* picture, int count) {
    for (int x = 0; x < count; ++x) {
        const Uint32 opaque = static_cast<Uint32>(static_cast<int32_t>(picture[x]) >> 31);
        out[x] = (picture[x] & opaque) | (out[x] & ~opaque);
    }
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

// Adds a tinted row of a picture to a row of output bit for bit as the software renderer's additive copy does: the
// tint and the picture's alpha each scale the colour divided by 255 rounding down, and the output keeps its alpha.
// Scaling by a full alpha changes nothing, so no pixel needs a branch.
#if defined(__SSE2__)
// AddRow's additions for two pixels widened to 16-bit lanes: the alpha lane, scaled by the tint's alpha like the
// colours by theirs, weighs the colours and adds nothing itself.
__m128i AddedPair(__m128i source, __m128i tint) {
    const __m128i scaled = Div255Lanes(_mm_mullo_epi16(source, tint));
    return _mm_and_si128(Div255Lanes(_mm_mullo_epi16(scaled, AlphaLanes(scaled))), kColourLanes);
}

// AddRow four pixels at a time, saturating as it does; returns how many it did.
int AddWide(Uint32* out, const Uint32* picture, int count, const SDL_Color& tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i mods = _mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + x));
        const __m128i added = _mm_packus_epi16(AddedPair(_mm_unpacklo_epi8(source, zero), mods),
                                               AddedPair(_mm_unpackhi_epi8(source, zero), mods));
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_adds_epu8(under, added));
    }
    return x;
}
#endif

void AddRow(Uint32* out, const Uint32* picture, int count, const SDL_Color& tint) {
    const Uint32 mods[3] = {tint.b, tint.g, tint.r};
    int x = 0;
#if defined(__SSE2__)
    x = AddWide(out, picture, count, tint);
#endif
    for (; x < count; ++x) {
        const Uint32 source = picture[x];
        const Uint32 alpha = Div255((source >> 24) * tint.a);
        Uint32 sum = out[x] & 0xFF000000u;
        for (int channel = 0; channel < 3; ++channel) {
            const int shift = channel * 8;
            const Uint32 added = Div255(Div255(((source >> shift) & 0xFF) * mods[channel]) * alpha);
            sum |= std::min<Uint32>(255, added + ((out[x] >> shift) & 0xFF)) << shift;
        }
        out[x] = sum;
    }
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

// The software renderer stretches a light map into a new scratch picture at each draw and multiplies it in with a
// general per-pixel loop; stretching each band of rows as it is multiplied, on the workers, is many times cheaper.
bool SdlRenderDevice::MultiplyStretched(const TextureEntry& map, const QuadDraw& quad) {
    SDL_Texture* texture = map.texture;
    int access = 0;
    PixelSize size;
    SDL_QueryTexture(texture, nullptr, &access, &size.w, &size.h);
    if (clipped_ || surface_ == nullptr || SDL_GetRenderTarget(renderer_) != nullptr ||
        quad.blend != BlendMode::Multiply || access != SDL_TEXTUREACCESS_TARGET || quad.source.w > 0 ||
        quad.angle != 0.0f || quad.flipX || quad.flipY || !IsWhite(quad.color)) {
        return false;
    }
    Flush();
    LightMapStretch::Pixels light{static_cast<const uint32_t*>(map.canvas != nullptr ? map.canvas->pixels : nullptr),
                                  map.canvas != nullptr ? map.canvas->pitch / 4 : 0, size.w, size.h};
    if (!map.canvasAhead) {
        readBack_.resize(static_cast<size_t>(size.w) * static_cast<size_t>(size.h));
        SDL_SetRenderTarget(renderer_, texture);
        const int read = SDL_RenderReadPixels(renderer_, nullptr, kDrawingFormat, readBack_.data(), size.w * 4);
        SDL_SetRenderTarget(renderer_, nullptr);
        if (read != 0) return false;
        light.pixels = readBack_.data();
        light.pitch = size.w;
    }
    SDL_RenderFlush(renderer_);
    // Truncated as the software renderer truncates destination rectangles.
    const int left = static_cast<int>(quad.center.x - quad.size.x * 0.5f);
    const int top = static_cast<int>(quad.center.y - quad.size.y * 0.5f);
    const PixelSize stretch{static_cast<int>(quad.size.x), static_cast<int>(quad.size.y)};
    if (stretch.w <= 0 || stretch.h <= 0) return true;
    lightStretch_.Prepare(light, left, top, stretch.w, stretch.h, surface_->w, kBands);
    workers_.Run(kBands, [this](int band) {
        lightStretch_.MultiplyRows(static_cast<uint32_t*>(surface_->pixels), surface_->pitch / 4,
                                   BandStart(surface_->h, band), BandStart(surface_->h, band + 1), band);
    });
    return true;
}

// The software renderer sets up clipping and a general blit for every copy; blending an untinted picture, or adding a
// tinted one, at its own size straight into the offscreen output or a target's canvas spares that.
bool SdlRenderDevice::DrawDirect(const TextureEntry& entry, const ScaledTexture* scaled, const QuadDraw& quad) {
    const bool blending = quad.blend == BlendMode::Normal && IsWhite(quad.color);
    if ((!blending && quad.blend != BlendMode::Add) || quad.angle != 0.0f) return false;
    SDL_Surface* picture = scaled != nullptr ? scaled->pixels : entry.pixels;
    const bool translucent = scaled != nullptr ? scaled->translucent : entry.translucent;
    const std::vector<RowSpan>& spans = scaled != nullptr ? scaled->spans : entry.spans;
    if (picture == nullptr || (scaled == nullptr && (quad.flipX || quad.flipY))) return false;
    const PixelRect whole{0, 0, picture->w, picture->h};
    const PixelRect from = scaled == nullptr && quad.source.w > 0 ? quad.source : whole;
    // Truncated as the software renderer truncates destination rectangles.
    const int left = static_cast<int>(quad.center.x - quad.size.x * 0.5f);
    const int top = static_cast<int>(quad.center.y - quad.size.y * 0.5f);
    if (from.x < 0 || from.y < 0 || from.w <= 0 || from.h <= 0 || from.x + from.w > picture->w ||
        from.y + from.h > picture->h || static_cast<int>(quad.size.x) != from.w ||
        static_cast<int>(quad.size.y) != from.h) {
        return false;
    }
    const RowDraw::Kind kind = !blending ? RowDraw::Kind::Add
        : translucent                    ? RowDraw::Kind::Blend
                                         : RowDraw::Kind::CutOut;
    const SDL_Color tint{Channel(quad.color.r), Channel(quad.color.g), Channel(quad.color.b), Channel(quad.color.a)};
    return Queue(kind, *picture, spans, from, left, top, tint);
}

std::vector<SdlRenderDevice::RowSpan> SdlRenderDevice::Spans(const SDL_Surface& picture) {
    std::vector<RowSpan> spans;
    const auto shown = [](Uint32 pixel) { return pixel >> 24 != 0; };
    for (int y = 0; y < picture.h; ++y) {
        const Uint32* row = Row(picture, y);
        const Uint32* begin = std::find_if(row, row + picture.w, shown);
        const auto end =
            std::find_if(std::make_reverse_iterator(row + picture.w), std::make_reverse_iterator(begin), shown);
        spans.push_back({static_cast<int>(begin - row), static_cast<int>(end.base() - row)});
    }
    return spans;
}

// Keeps a draw of `from` of a picture with its top-left at (`left`, `top`) of the offscreen output or the target's
// canvas, clipped to it, for the next flush; false when neither is drawn into.
bool SdlRenderDevice::Queue(RowDraw::Kind kind, const SDL_Surface& picture, const std::vector<RowSpan>& spans,
                            PixelRect from, int left, int top, SDL_Color tint) {
    TextureEntry* target = TargetCanvas();
    if (clipped_ || (target == nullptr && (surface_ == nullptr || SDL_GetRenderTarget(renderer_) != nullptr))) {
        return false;
    }
    SDL_RenderFlush(renderer_);
    if (target != nullptr && !CatchUp(*target)) return false;
    SDL_Surface& out = target != nullptr ? *target->canvas : *surface_;
    const int xBegin = std::max(0, left);
    const int yBegin = std::max(0, top);
    const PixelRect area{xBegin, yBegin, std::min(out.w, left + from.w) - xBegin,
                         std::min(out.h, top + from.h) - yBegin};
    if (area.w <= 0 || area.h <= 0) return true;
    pending_.push_back(
        {kind, &out, &picture, spans.data(), area, from.x + (xBegin - left), from.y + (yBegin - top), 0, tint});
    return true;
}

int SdlRenderDevice::BandStart(int rows, int band) { return rows * band / kBands; }

void SdlRenderDevice::DrawBand(const RowDraw& draw, int band) {
    const int first = std::max(draw.area.y, BandStart(draw.out->h, band));
    const int end = std::min(draw.area.y + draw.area.h, BandStart(draw.out->h, band + 1));
    for (int y = first; y < end; ++y) {
        Uint32* to = Row(*draw.out, y) + draw.area.x;
        if (draw.kind == RowDraw::Kind::Fill) {
            std::fill_n(to, draw.area.w, draw.fill);
            continue;
        }
        const int row = draw.fromY + y - draw.area.y;
        const int begin = std::max(draw.fromX, draw.spans[row].begin);
        const int count = std::min(draw.fromX + draw.area.w, draw.spans[row].end) - begin;
        if (count <= 0) continue;
        to += begin - draw.fromX;
        const Uint32* from = Row(*draw.picture, row) + begin;
        switch (draw.kind) {
            case RowDraw::Kind::Blend:
                BlendRow(to, from, count);
                break;
            case RowDraw::Kind::CutOut:
                CutOutRow(to, from, count);
                break;
            case RowDraw::Kind::Add:
                AddRow(to, from, count, draw.tint);
                break;
            case RowDraw::Kind::Fill:
                break;
        }
    }
}

void SdlRenderDevice::Flush() {
    if (pending_.empty()) return;
    workers_.Run(kBands, [this](int band) {
        for (const RowDraw& draw : pending_) DrawBand(draw, band);
    });
    pending_.clear();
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
    // Offscreen, white text is blended straight into the output like an untinted picture.
    if (entry.texture != nullptr && surface_ != nullptr && glyphs->format->format == kDrawingFormat) {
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
    if (entry->pixels != nullptr && IsWhite(text.color) &&
        Queue(RowDraw::Kind::Blend, *entry->pixels, entry->spans, {0, 0, entry->size.w, entry->size.h}, left, top,
              {})) {
        return;
    }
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
    if (!text.empty()) TTF_SizeUTF8(Font(font, pixelSize), text.c_str(), &size.w, &size.h);
    return size;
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
