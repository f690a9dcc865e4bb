#pragma once

#include "engine/render/PicturePieces.h"
#include "engine/render/RenderDevice.h"
#include "engine/sdl/BandWorkers.h"
#include "engine/sdl/LightMapStretch.h"

#include <SDL_pixels.h>
#include <SDL_render.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf names its font type so

namespace leapling {

// The render device over SDL_Renderer: on a window (whatever renderer SDL picked, GPU or software), or offscreen
// on a memory surface with SDL's software renderer, which needs no display.
class SdlRenderDevice final : public RenderDevice {
public:
    // Draws with a window's renderer, which stays the caller's.
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    // Throws RenderError when SDL cannot make the surface.
    static std::unique_ptr<SdlRenderDevice> CreateOffscreen(PixelSize size);
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;
    ~SdlRenderDevice() override;

    PixelSize OutputSize() const override;
    TextureId LoadTexture(const std::filesystem::path& png) override;
    TextureId CreateTexture(PixelSize size, const std::vector<uint32_t>& pixels, bool smooth) override;
    TextureId CreateTarget(PixelSize size) override;
    TextureId CreatePixelTarget(PixelSize size) override;
    void DestroyTexture(TextureId texture) override;
    PixelSize TextureSize(TextureId texture) const override;
    void SetTarget(TextureId target) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    void Clear(const Color& color) override;
    void DrawQuad(const QuadDraw& quad) override;
    void FillRect(Vector2 topLeft, Vector2 size, const Color& color, BlendMode blend = BlendMode::Normal) override;
    void DrawText(const TextDraw& text) override;
    PixelSize MeasureText(const std::filesystem::path& font, int pixelSize, const std::string& text) override;
    std::vector<uint32_t> ReadPixels() override;
    void SavePng(const std::filesystem::path& file) override;
    void Present() override;
    bool DrawsOnGpu() const override { return !software_; }

private:
    // A picture pre-scaled (sharp ones by whole factors, and mirrored) to the size it is drawn at, for the software
    // renderer.
    struct ScaledKey {
        PixelRect source;
        PixelSize size;
        bool flipX = false;
        bool flipY = false;
        bool operator<(const ScaledKey& other) const;
    };
    // The pixels of a picture row that are not clear: drawing skips the rest, which changes nothing.
    struct RowSpan {
        int begin = 0;
        int end = 0;
    };
    struct ScaledTexture {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // the same picture, for blending straight into the offscreen one
        bool translucent = true;        // has pixels neither clear nor opaque
        std::vector<RowSpan> spans{};   // of `pixels`, row by row
        bool used = true;
        void Free();
    };
    struct TextureEntry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // the picture, kept on the software renderer to pre-scale; null for targets
        bool smooth = false;
        std::map<ScaledKey, ScaledTexture> scaled;  // those drawn since the last frame was shown
        SDL_Surface* canvas = nullptr;            // an offscreen target's pixels, which lights are drawn into directly
        bool canvasAhead = false;                 // the canvas holds drawing the texture lacks
        bool translucent = true;                  // the kept picture has pixels neither clear nor opaque
        std::vector<RowSpan> spans{};             // of `pixels`, row by row
        std::unique_ptr<PicturePieces> pieces{};  // a loaded picture's, on a GPU
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // the same glyphs offscreen, for blending straight into the output
        std::vector<RowSpan> spans{};   // of `pixels`, row by row
        PixelSize size;
        bool used = true;
        void Free();
    };
    using TextKey = std::tuple<std::string, int, std::string>;
    // A draw the device does itself on an offscreen picture, kept until the pixels are next needed, when bands of
    // rows are drawn on several threads at once, each band's draws in the order they came.
    struct RowDraw {
        enum class Kind { Fill, Blend, CutOut, Add };
        Kind kind = Kind::Fill;
        SDL_Surface* out = nullptr;
        const SDL_Surface* picture = nullptr;  // none for fills
        const RowSpan* spans = nullptr;        // the picture's, row by row
        PixelRect area;                        // on `out`, clipped to it
        int fromX = 0;                         // the picture's pixel drawn at the area's top-left
        int fromY = 0;
        uint32_t fill = 0;
        SDL_Color tint{};
    };
    // Bands of rows drawn at once: more than the threads, so one held up does not hold up the rest.
    static constexpr int kBands = 8;

    SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface);
    TextureId MakeTarget(PixelSize size, bool smooth);
    TextureId Keep(SDL_Texture* texture, SDL_Surface* pixels, bool smooth);
    SDL_Texture* Get(TextureId texture) const;
    bool MultiplyStretched(const TextureEntry& map, const QuadDraw& quad);
    bool DrawDirect(const TextureEntry& entry, const ScaledTexture* scaled, const QuadDraw& quad);
    // On a GPU: draws a large, unturned picture as its pieces; false when the quad is not one for that.
    bool DrawPieces(TextureEntry& entry, const QuadDraw& quad);
    // The first row of a band of a picture `rows` high.
    static int BandStart(int rows, int band);
    // The not-clear pixels of each of a picture's rows.
    static std::vector<RowSpan> Spans(const SDL_Surface& picture);
    bool Queue(RowDraw::Kind kind, const SDL_Surface& picture, const std::vector<RowSpan>& spans, PixelRect from,
               int left, int top, SDL_Color tint);
    static void DrawBand(const RowDraw& draw, int band);
    // Draws the kept draws, band by band on the workers, before anything else touches the pixels.
    void Flush();
    TextureEntry* TargetCanvas();
    bool CatchUp(TextureEntry& target);
    void Settle(TextureEntry& entry);
    const ScaledTexture* PreScaled(TextureEntry& entry, const QuadDraw& quad);
    const ScaledTexture* Scaled(TextureEntry& entry, const ScaledKey& key);
    static void Release(TextureEntry& entry);
    _TTF_Font* Font(const std::filesystem::path& file, int pixelSize);
    const TextEntry* Text(const std::filesystem::path& font, int pixelSize, const std::string& text);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;  // the offscreen picture, or null on a window
    bool software_;         // SDL's software renderer, offscreen or on a window
    std::vector<TextureEntry> textures_;
    TextureId target_ = kNoTexture;
    // Clipped drawing goes through the renderer, which clips; the device's own pixel loops do not.
    bool clipped_ = false;
    // A light map's pixels read back from the renderer, and its stretch over the output, kept between frames.
    std::vector<uint32_t> readBack_;
    LightMapStretch lightStretch_;
    std::vector<TextureId> freeIds_;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::map<TextKey, TextEntry> texts_;
    std::vector<RowDraw> pending_;
    // The triangles of a picture's pieces, kept for the next draw.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    BandWorkers workers_;
};

}  // namespace leapling
