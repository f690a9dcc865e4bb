#pragma once

#include "engine/content/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteSheet.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace leapling {

class Camera;
class Light2D;
class ParticleEmitter;
class RenderPoseSource;
class Sprite;
class SpriteRenderer;
class TileLayer;
class Transform;
class World;

// Draws a world through a render device: the main camera's background, then sprites, tile layers and particle
// effects by sorting order (ties in creation order), then the light map multiplied over them, then the interface
// and the overlay, in screen pixels: the canvases by sorting order, each one's images and texts parents first, then
// its children in order. Pictures that cannot be loaded are reported once in the log and not drawn. What lies wholly
// outside the view is not drawn; the quality preset may draw the scene smaller and stretch it over the screen; on a
// GPU, tile layers come from cached chunks, and a plainly lit scene, or the part of it away from its point lights,
// is tinted instead of multiplied by a light map.
class Renderer final : public FramePresenter {
public:
    Renderer(Engine& engine, RenderDevice& device);
    ~Renderer();

    RenderDevice& Device() { return device_; }
    void SetPoseSource(const RenderPoseSource* poses) { poses_ = poses; }
    // Drawn last, on top of the scene, in screen pixels.
    void SetOverlay(std::function<void(RenderDevice&)> overlay) { overlay_ = std::move(overlay); }

    // Draws the frame without presenting it.
    void Draw(World& world);
    // FramePresenter: draws the frame and shows it.
    void Present(World& world) override;

    // The light map's size for a scene drawn at `scene` pixels and the active quality preset.
    PixelSize LightMapSize(PixelSize scene) const;
    // The size the scene is drawn at for an output size: the active preset's render scale of it.
    PixelSize SceneSize(PixelSize output) const;

private:
    struct ResolvedSprite {
        TextureId texture = kNoTexture;
        PixelRect source;
        Vector2 pivot{0.5f, 0.5f};
    };
    // Sprites by picture and frame, looked up each draw without building their names.
    struct SpriteOrder {
        bool operator()(const Sprite& a, const Sprite& b) const {
            return std::tie(a.Sheet(), a.FrameName()) < std::tie(b.Sheet(), b.FrameName());
        }
    };
    struct DrawItem {
        int sortingOrder = 0;
        const Component* component = nullptr;
    };
    // A square of a tile layer's cells drawn once into a picture at the tiles' own size, trimmed to the cells that
    // hold tiles; kept while the layer exists and keeps its tiles.
    struct TileChunk {
        Ref<Component> layer;
        uint64_t revision = 0;
        TextureId texture = kNoTexture;  // none when the square has no tiles
        PixelRect cells;                 // the cells the picture shows: column, row from the top, and their counts
    };
    using ChunkKey = std::tuple<const TileLayer*, int, int>;  // the layer, the chunk's column and its row up

    const QualityPreset* ActivePreset() const;
    static PixelSize ScaledSize(PixelSize size, float scale);
    // Destroys a texture of the renderer's own, if there is one; returns kNoTexture.
    TextureId Release(TextureId texture);
    Vector3 RenderPosition(const Transform& transform) const;
    bool Visible(Vector2 center, Vector2 size, bool turned) const;
    static bool Unseen(const Color& color, BlendMode blend);
    // Device calls, counted for the frame statistics; those that would change no pixel are left out.
    void Count(Vector2 size);
    void Quad(const QuadDraw& quad);
    void Fill(Vector2 topLeft, Vector2 size, const Color& color, BlendMode blend = BlendMode::Normal);
    void ClearTarget(const Color& color);
    TextureId Texture(const std::filesystem::path& png);
    const ResolvedSprite* Resolve(const Sprite& sprite);
    void Report(const std::string& problem);
    // The sprites, tile layers and particle effects, by sorting order.
    void DrawItems(const Camera& camera);
    void DrawSprite(const SpriteRenderer& renderer, const Camera& camera);
    void DrawTiles(const TileLayer& layer, const Camera& camera);
    // Draws the layer's cells in view as cached chunks; false when its tiles do not fit the chunks' grid.
    bool DrawTileChunks(const TileLayer& layer, const Camera& camera);
    const TileChunk& Chunk(const TileLayer& layer, int chunkColumn, int chunkUp, PixelSize tile);
    void DropGoneChunks();
    void DrawTile(const TileLayer& layer, uint32_t gid, Vector2 topLeft, Vector2 size, BlendMode blend);
    void DrawParticles(const ParticleEmitter& emitter, const Camera& camera);
    // A point light reaching into the view: where it sits on the screen and how wide it is there.
    struct Spot {
        const Light2D* light = nullptr;
        Vector2 center;
        float size = 0.0f;
    };
    // How the view is lit this frame.
    struct LightPlan {
        bool lit = false;  // any enabled light: the scene is multiplied by their sum
        Color sum;         // the global lights'
        std::vector<Spot> spots;
        bool tinted = false;  // the global light tints each draw instead of a light map
        // On a GPU, the box of the light map around the point lights' squares, when the scene is tinted outside it
        // and drawn again untinted inside it.
        std::optional<PixelRect> box;
        std::vector<PixelRect> squares;  // on a GPU, the point lights' squares on the light map, clipped to it
    };
    // A point light as the light map holds it: where, how wide and how bright, in the map's pixels.
    struct MapLight {
        Vector2 center;
        Vector2 size;
        Color color;
        bool operator==(const MapLight&) const = default;
    };
    // Everything the light map's pixels are made of; the same again needs no drawing.
    struct MapContent {
        Color sum;
        std::vector<MapLight> lights;
        bool operator==(const MapContent&) const = default;
    };
    void PlanLights(World& world, const Camera& camera);
    // The light map's size for the scene being drawn.
    PixelSize LightMapSize() const;
    // Draws the planned point lights into the light map, unless it holds them already.
    void UpdateLightMap();
    // On a GPU: finds the lights' squares on the map, and the box around them when the scene is drawn again there.
    void PlanLightBox();
    // Draws the scene again, untinted, inside the lights' box.
    void RedrawUnderLights(const Camera& camera);
    // The point lights' squares on the map, clipped to it.
    std::vector<PixelRect> SpotSquares(PixelSize mapSize) const;
    // Multiplies the scene by the planned light.
    void DrawLights();
    // On a GPU: multiplies `area` of the map in only over the lights' squares and the global light's plain colour
    // elsewhere; false when the squares cover most of the area or are too many.
    bool MultiplyAroundSpots(PixelRect area, float toMap);
    // Multiplies a rectangle of the scene by one colour of light.
    void MultiplyPlain(const Color& light, Vector2 topLeft, Vector2 size);
    Color Tinted(const Color& color) const;
    void DrawInterface(World& world);
    void DrawWidgets(const Transform& transform);

    Engine& engine_;
    RenderDevice& device_;
    std::filesystem::path spritesFolder_;
    const RenderPoseSource* poses_ = nullptr;
    // The object whose drawn place each frame prints to stderr, from LEAPLING_TRACE_DRAWN; empty for none.
    std::string traced_;
    void TraceDrawnPlace(const World& world, const Camera& camera) const;
    // Where the camera is drawn from this frame.
    Vector3 eye_;
    std::function<void(RenderDevice&)> overlay_;
    std::map<std::filesystem::path, TextureId> textures_;
    std::map<std::string, std::unique_ptr<SpriteSheet>> sheets_;
    std::map<Sprite, ResolvedSprite, SpriteOrder> sprites_;
    std::set<std::string> reported_;
    std::vector<DrawItem> items_;
    Vector2 screen_;
    // The size of what is being drawn into: the screen, the scene's picture, a tile chunk or the light map.
    Vector2 target_;
    TextureId lightTexture_ = kNoTexture;
    TextureId lightMap_ = kNoTexture;
    // What lightMap_ holds, kept between frames: a still view with still lights reuses it as it is.
    MapContent lightMapHolds_;
    MapContent lightMapWanted_;
    LightPlan lights_;
    // Multiplies the colour of every draw of the scene while the light plan tints it.
    Color tint_;
    // The part of the target being drawn again under the lights, in its pixels; what lies outside is not drawn.
    std::optional<PixelRect> clip_;
    // The one-pixel light map of a view lit by global light only.
    TextureId plainLightMap_ = kNoTexture;
    std::optional<Color> plainLightMapHolds_;
    std::map<ChunkKey, TileChunk> chunks_;
    // The scene drawn smaller than the screen by the quality preset, or none.
    TextureId sceneTarget_ = kNoTexture;
};

}  // namespace leapling
