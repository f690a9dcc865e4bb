#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace leapling {

// A picture, a light map or the glyphs of a text cannot be made; the message names the file and the reason.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const PixelRect&) const = default;
};

struct PixelSize {
    int w = 0;
    int h = 0;
    bool operator==(const PixelSize&) const = default;
};

using TextureId = int;
inline constexpr TextureId kNoTexture = -1;

// Normal blends by alpha; Add sums light into a light map; Multiply darkens what is below by the source colour;
// Copy replaces what is below, alpha included.
enum class BlendMode { Normal, Add, Multiply, Copy };

// A textured quad in pixels of the current target: `source` of the texture (all of it when w is 0) drawn to a
// `size` rectangle centred on `center`, turned `angle` degrees clockwise on screen about its centre.
struct QuadDraw {
    TextureId texture = kNoTexture;
    PixelRect source;
    Vector2 center;
    Vector2 size;
    float angle = 0.0f;
    bool flipX = false;
    bool flipY = false;
    Color color;
    BlendMode blend = BlendMode::Normal;
};

// Text drawn with its top-left corner at `position`, in pixels.
struct TextDraw {
    std::filesystem::path font;
    int pixelSize = 16;
    std::string text;  // UTF-8
    Vector2 position;
    Color color;
};

// What drawing needs from a graphics back end. Pixel coordinates start at the top-left of the current target.
// Pixels read back are 0xRRGGBBAA.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual PixelSize OutputSize() const = 0;
    // Throws RenderError for a missing or broken picture.
    virtual TextureId LoadTexture(const std::filesystem::path& png) = 0;
    // A texture from 0xRRGGBBAA pixels, row by row from the top.
    virtual TextureId CreateTexture(PixelSize size, const std::vector<uint32_t>& pixels, bool smooth) = 0;
    // A texture that can be drawn into (SetTarget) and then drawn, filtered smoothly when stretched.
    virtual TextureId CreateTarget(PixelSize size) = 0;
    // The same, its pixels repeated without filtering when stretched, as pictures are; a device that caches tile
    // chunks provides it.
    virtual TextureId CreatePixelTarget(PixelSize size) { return CreateTarget(size); }
    virtual void DestroyTexture(TextureId texture) = 0;
    virtual PixelSize TextureSize(TextureId texture) const = 0;

    // kNoTexture draws to the output again. A new target is drawn unclipped.
    virtual void SetTarget(TextureId target) = 0;
    // Keeps the draws that follow, fills and texts included, inside `clip` of the current target (none: all of it).
    // Clearing always clears the whole target.
    virtual void SetClip(const std::optional<PixelRect>& clip) = 0;
    virtual void Clear(const Color& color) = 0;
    virtual void DrawQuad(const QuadDraw& quad) = 0;
    // An axis-aligned rectangle with its top-left corner at `topLeft`.
    virtual void FillRect(Vector2 topLeft, Vector2 size, const Color& color, BlendMode blend = BlendMode::Normal) = 0;
    // Throws RenderError when the font cannot be opened.
    virtual void DrawText(const TextDraw& text) = 0;
    virtual PixelSize MeasureText(const std::filesystem::path& font, int pixelSize, const std::string& text) = 0;

    // The pixels of the current target.
    virtual std::vector<uint32_t> ReadPixels() = 0;
    // Writes the output as a PNG; throws RenderError when the file cannot be written.
    virtual void SavePng(const std::filesystem::path& file) = 0;
    // Shows the finished frame (on a window) and forgets text not drawn in it.
    virtual void Present() = 0;
    // Whether the device draws on a GPU, where each quad costs driver work and each pass over the screen costs fill:
    // the renderer then draws tile layers from cached chunks and tints a plainly lit scene instead of multiplying a
    // light map over it, which may differ from the exact pictures of the software renderer in the last bit.
    virtual bool DrawsOnGpu() const { return false; }
};

// Makes a device that draws offscreen, without a display, at the given size.
using OffscreenDeviceFactory = std::function<std::unique_ptr<RenderDevice>(PixelSize size)>;

}  // namespace leapling
