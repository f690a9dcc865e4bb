#include "engine/sdl/SdlRenderDevice.h"

#include "engine/sdl/PixelMath.h"
#include "engine/sdl/SdlDrawing.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace leapling {
namespace {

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

// Drawing straight into the offscreen output or a target's canvas, band by band on the workers, bit for bit as
// the software renderer would draw the same.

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

}  // namespace leapling
