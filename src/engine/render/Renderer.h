#pragma once

#include "engine/content/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteSheet.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace leapling {

class Camera;
class ParticleEmitter;
class RenderPoseSource;
class Sprite;
class SpriteRenderer;
class TileLayer;
class Transform;
class World;

// Draws a world through a render device: the main camera's background, then sprites, tile layers and particle
// effects by sorting order (ties in creation order), then the light map multiplied over them, then the interface
// and the overlay // in screen pixels: the canvases by sorting order, each one's images and texts parents first, then
// its children in order. Pictures that cannot be loaded are reported once in the log and not drawn.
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

    // The light map's size for the output size and the active quality preset.
    PixelSize LightMapSize(PixelSize output) const;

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

    Vector3 RenderPosition(const Transform& transform) const;
    TextureId Texture(const std::filesystem::path& png);
    const ResolvedSprite* Resolve(const Sprite& sprite);
    void Report(const std::string& problem);
    void DrawSprite(const SpriteRenderer& renderer, const Camera& camera);
    void DrawTiles(const TileLayer& layer, const Camera& camera);
    void DrawParticles(const ParticleEmitter& emitter, const Camera& camera);
    void DrawLights(World& world, const Camera& camera);
    void DrawInterface(World& world);
    void DrawWidgets(const Transform& transform);

    Engine& engine_;
    RenderDevice& device_;
    std::filesystem::path spritesFolder_;
    const RenderPoseSource* poses_ = nullptr;
    // Where the camera is drawn from this frame.
    Vector3 eye_;
    std::function<void(RenderDevice&)> overlay_;
    std::map<std::filesystem::path, TextureId> textures_;
    std::map<std::string, std::unique_ptr<SpriteSheet>> sheets_;
    std::map<Sprite, ResolvedSprite, SpriteOrder> sprites_;
    std::set<std::string> reported_;
    std::vector<DrawItem> items_;
    Vector2 screen_;
    TextureId lightTexture_ = kNoTexture;
    TextureId lightMap_ = kNoTexture;
};

}  // namespace leapling
