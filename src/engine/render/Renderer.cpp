#include "engine/render/Renderer.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/TileLayer.h"
#include "engine/content/Tileset.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderPoseSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace leapling {
namespace {

constexpr uint32_t kFlipX = 0x80000000u;
constexpr uint32_t kFlipY = 0x40000000u;
constexpr uint32_t kFlipDiagonal = 0x20000000u;
constexpr int kLightTextureSize = 64;

// A white disc whose alpha falls smoothly from 1 at the centre to 0 at the rim; lights tint it.
std::vector<uint32_t> LightFalloff() {
    std::vector<uint32_t> pixels;
    pixels.reserve(kLightTextureSize * kLightTextureSize);
    const float half = kLightTextureSize * 0.5f;
    for (int y = 0; y < kLightTextureSize; ++y) {
        for (int x = 0; x < kLightTextureSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float fade = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            pixels.push_back(0xFFFFFF00u | static_cast<uint32_t>(std::lround(fade * fade * 255.0f)));
        }
    }
    return pixels;
}

Color Scaled(const Color& color, float factor) {
    return {std::min(color.r * factor, 1.0f), std::min(color.g * factor, 1.0f), std::min(color.b * factor, 1.0f), 1.0f};
}

// Tiled turns a tile by swapping its axes (the diagonal bit) before mirroring it; a quad flips, then turns.
struct TileOrientation {
    bool flipX = false;
    bool flipY = false;
    float angle = 0.0f;
};

TileOrientation OrientationOf(uint32_t gid) {
    const bool h = (gid & kFlipX) != 0;
    const bool v = (gid & kFlipY) != 0;
    if ((gid & kFlipDiagonal) == 0) return {h, v, 0.0f};
    if (h && v) return {true, false, 90.0f};
    if (h) return {false, false, 90.0f};
    if (v) return {false, false, 270.0f};
    return {false, true, 90.0f};
}

}  // namespace

Renderer::Renderer(Engine& engine, RenderDevice& device)
    : engine_(engine),
      device_(device),
      spritesFolder_(engine.GetContent().AssetsRoot() / "sprites"),
      poses_(&engine.GetRenderPoses()) {}

Renderer::~Renderer() {
    for (const auto& [path, texture] : textures_) {
        if (texture != kNoTexture) device_.DestroyTexture(texture);
    }
    for (TextureId texture : {lightTexture_, lightMap_}) {
        if (texture != kNoTexture) device_.DestroyTexture(texture);
    }
}

void Renderer::Present(World& world) {
    Draw(world);
    device_.Present();
}

PixelSize Renderer::LightMapSize(PixelSize output) const {
    const auto& presets = engine_.GetProject().qualityPresets;
    float scale = 1.0f;
    if (!presets.empty()) {
        const size_t level = std::min(static_cast<size_t>(engine_.GetGraphics().QualityLevel()), presets.size() - 1);
        scale = presets[level].lightMapScale;
    }
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(output.w) * scale))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(output.h) * scale)))};
}

void Renderer::Draw(World& world) {
    const PixelSize output = device_.OutputSize();
    screen_ = {static_cast<float>(output.w), static_cast<float>(output.h)};
    // Widgets lay themselves out for the screen being drawn.
    engine_.GetUi().SetScreenSize(screen_);
    device_.SetTarget(kNoTexture);
    const Camera* camera = Camera::Main(world);
    if (camera == nullptr) {
        device_.Clear({0.0f, 0.0f, 0.0f, 1.0f});
    } else {
        device_.Clear(camera->backgroundColor);
        eye_ = RenderPosition(camera->GetTransform());
        items_.clear();
        for (const Component* component : world.FindObjectsOfType<Component>()) {
            if (!component->IsEnabled()) continue;
            if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component)) {
                items_.push_back({sprite->sortingOrder, component});
            } else if (const auto* tiles = dynamic_cast<const TileLayer*>(component)) {
                items_.push_back({tiles->sortingOrder, component});
            } else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(component)) {
                items_.push_back({emitter->sortingOrder, component});
            }
        }
        std::stable_sort(items_.begin(), items_.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; });
        for (const DrawItem& item : items_) {
            if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(item.component)) {
                DrawSprite(*sprite, *camera);
            } else if (const auto* tiles = dynamic_cast<const TileLayer*>(item.component)) {
                DrawTiles(*tiles, *camera);
            } else {
                DrawParticles(static_cast<const ParticleEmitter&>(*item.component), *camera);
            }
        }
        DrawLights(world, *camera);
    }
    DrawInterface(world);
    if (overlay_) overlay_(device_);
}

Vector3 Renderer::RenderPosition(const Transform& transform) const {
    return poses_ != nullptr ? poses_->RenderPosition(transform) : transform.Position();
}

void Renderer::Report(const std::string& problem) {
    if (reported_.insert(problem).second) engine_.Log(problem);
}

TextureId Renderer::Texture(const std::filesystem::path& png) {
    if (const auto known = textures_.find(png); known != textures_.end()) return known->second;
    TextureId texture = kNoTexture;
    try {
        texture = device_.LoadTexture(png);
    } catch (const RenderError& error) {
        Report(error.what());
    }
    textures_.emplace(png, texture);
    return texture;
}

const Renderer::ResolvedSprite* Renderer::Resolve(const Sprite& sprite) {
    if (const auto known = sprites_.find(sprite); known != sprites_.end()) {
        return known->second.texture != kNoTexture ? &known->second : nullptr;
    }
    ResolvedSprite& resolved = sprites_[sprite];
    const std::string key = sprite.Text();
    const std::filesystem::path base = spritesFolder_ / sprite.Sheet();
    if (sprite.HasFrame()) {
        auto& sheet = sheets_[sprite.Sheet()];
        try {
            if (!sheet) sheet = std::make_unique<SpriteSheet>(SpriteSheet::Load(base.string() + ".json"));
        } catch (const ContentError& error) {
            Report(std::string("sprite \"") + key + "\": " + error.what());
            return nullptr;
        }
        const SpriteSheet::Frame* frame =
            sprite.FrameIndex() >= 0 ? sheet->FindFrame(sprite.FrameIndex()) : sheet->FindFrame(sprite.FrameName());
        if (frame == nullptr) {
            Report("sprite \"" + key + "\": the sheet " + sprite.Sheet() + ".json has no frame " + sprite.FrameName());
            return nullptr;
        }
        resolved.source = frame->rect;
        resolved.pivot = frame->pivot;
    }
    const TextureId texture = Texture(base.string() + ".png");
    if (texture != kNoTexture && !sprite.HasFrame()) {
        const PixelSize size = device_.TextureSize(texture);
        resolved.source = {0, 0, size.w, size.h};
    }
    resolved.texture = texture;
    return texture != kNoTexture ? &resolved : nullptr;
}

void Renderer::DrawSprite(const SpriteRenderer& renderer, const Camera& camera) {
    if (renderer.sprite.IsEmpty()) return;
    const ResolvedSprite* sprite = Resolve(renderer.sprite);
    if (sprite == nullptr) return;
    const Transform& transform = renderer.GetTransform();
    const Vector3 scale = transform.LossyScale();
    const float unitsPerPixel = 1.0f / engine_.GetProject().pixelsPerUnit;
    const float width = static_cast<float>(sprite->source.w) * unitsPerPixel * std::fabs(scale.x);
    const float height = static_cast<float>(sprite->source.h) * unitsPerPixel * std::fabs(scale.y);
    const bool flipX = renderer.flipX != (scale.x < 0.0f);
    const bool flipY = renderer.flipY != (scale.y < 0.0f);
    // Mirroring turns the picture about its pivot, so the pivot stays on the object.
    const float pivotX = flipX ? 1.0f - sprite->pivot.x : sprite->pivot.x;
    const float pivotY = flipY ? 1.0f - sprite->pivot.y : sprite->pivot.y;
    const Vector2 offset{(0.5f - pivotX) * width, (0.5f - pivotY) * height};
    const float degrees = transform.EulerAngles().z;
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const Vector2 turned{offset.x * std::cos(radians) - offset.y * std::sin(radians),
                         offset.x * std::sin(radians) + offset.y * std::cos(radians)};
    const Vector3 center = RenderPosition(transform) + Vector3(turned);
    const float pixels = camera.PixelsPerUnit(screen_);
    device_.DrawQuad({sprite->texture,
                      sprite->source,
                      camera.WorldToScreen(center, screen_, eye_),
                      {width * pixels, height * pixels},
                      -degrees,
                      flipX,
                      flipY,
                      renderer.color,
                      BlendMode::Normal});
}

void Renderer::DrawTiles(const TileLayer& layer, const Camera& camera) {
    if (layer.Width() <= 0 || layer.Height() <= 0) return;
    const Vector3 origin = RenderPosition(layer.GetTransform());
    const Vector2 cell = layer.TileSize();
    const Vector2 viewMin = camera.ViewMin(screen_, eye_);
    const Vector2 viewMax = camera.ViewMax(screen_, eye_);
    // Columns from the left, rows of the grid counted up from its bottom; one extra around for larger tiles.
    const int firstColumn = std::max(0, static_cast<int>(std::floor((viewMin.x - origin.x) / cell.x)) - 1);
    const int lastColumn = std::min(layer.Width() - 1, static_cast<int>(std::floor((viewMax.x - origin.x) / cell.x)));
    const int firstUp = std::max(0, static_cast<int>(std::floor((viewMin.y - origin.y) / cell.y)));
    const int lastUp = std::min(layer.Height() - 1, static_cast<int>(std::floor((viewMax.y - origin.y) / cell.y)) + 1);
    const float unitsPerPixel = 1.0f / engine_.GetProject().pixelsPerUnit;
    for (int up = firstUp; up <= lastUp; ++up) {
        const int row = layer.Height() - 1 - up;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const uint32_t gid = layer.GidAt(column, row);
            const TileLayer::TilesetRef* ref = gid != 0 ? layer.TilesetOf(gid) : nullptr;
            if (ref == nullptr) continue;
            const Tileset& set = *ref->tileset;
            const TextureId texture = Texture(set.image);
            if (texture == kNoTexture || set.columns <= 0) continue;
            const int local = static_cast<int>((gid & ~TileLayer::kFlipFlags) - ref->firstGid);
            const PixelRect source{set.margin + (local % set.columns) * (set.tileWidth + set.spacing),
                                   set.margin + (local / set.columns) * (set.tileHeight + set.spacing), set.tileWidth,
                                   set.tileHeight};
            // Tiles sit on the bottom-left of their cell; edges are rounded to whole pixels so no seams show.
            const float left = origin.x + static_cast<float>(column) * cell.x;
            const float bottom = origin.y + static_cast<float>(up) * cell.y;
            const Vector2 a = camera.WorldToScreen({left, bottom + static_cast<float>(set.tileHeight) * unitsPerPixel},
                                                   screen_, eye_);
            const Vector2 b =
                camera.WorldToScreen({left + static_cast<float>(set.tileWidth) * unitsPerPixel, bottom}, screen_, eye_);
            const Vector2 topLeft{std::round(a.x), std::round(a.y)};
            const Vector2 size{std::round(b.x) - topLeft.x, std::round(b.y) - topLeft.y};
            const TileOrientation turn = OrientationOf(gid);
            device_.DrawQuad({texture, source, topLeft + size * 0.5f, size, turn.angle, turn.flipX, turn.flipY, Color{},
                              BlendMode::Normal});
        }
    }
}

void Renderer::DrawParticles(const ParticleEmitter& emitter, const Camera& camera) {
    const ResolvedSprite* sprite = emitter.sprite.IsEmpty() ? nullptr : Resolve(emitter.sprite);
    if (!emitter.sprite.IsEmpty() && sprite == nullptr) return;
    const float pixels = camera.PixelsPerUnit(screen_);
    for (const ParticleEmitter::Particle& particle : emitter.Particles()) {
        const Vector2 center = camera.WorldToScreen(Vector3(particle.position), screen_, eye_);
        const float side = emitter.SizeOf(particle) * pixels;
        const Color color = emitter.ColorOf(particle);
        if (sprite == nullptr) {
            device_.FillRect(center - Vector2{side, side} * 0.5f, {side, side}, color);
        } else {
            const float aspect = sprite->source.w > 0 ? static_cast<float>(sprite->source.h) / sprite->source.w : 1.0f;
            device_.DrawQuad({sprite->texture,
                              sprite->source,
                              center,
                              {side, side * aspect},
                              0.0f,
                              false,
                              false,
                              color,
                              BlendMode::Normal});
        }
    }
}

void Renderer::DrawLights(World& world, const Camera& camera) {
    const std::vector<Light2D*> lights = world.FindObjectsOfType<Light2D>();
    if (std::none_of(lights.begin(), lights.end(), [](const Light2D* light) { return light->IsEnabled(); })) return;
    const PixelSize mapSize = LightMapSize(device_.OutputSize());
    if (lightMap_ == kNoTexture || device_.TextureSize(lightMap_) != mapSize) {
        if (lightMap_ != kNoTexture) device_.DestroyTexture(lightMap_);
        lightMap_ = device_.CreateTarget(mapSize);
    }
    if (lightTexture_ == kNoTexture) {
        lightTexture_ = device_.CreateTexture({kLightTextureSize, kLightTextureSize}, LightFalloff(), true);
    }
    Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
    for (const Light2D* light : lights) {
        if (!light->IsEnabled() || !light->global) continue;
        const Color added = Scaled(light->color, light->intensity);
        ambient = {ambient.r + added.r, ambient.g + added.g, ambient.b + added.b, 1.0f};
    }
    device_.SetTarget(lightMap_);
    device_.Clear(Scaled(ambient, 1.0f));
    const float toMap = static_cast<float>(mapSize.w) / screen_.x;
    const float diameter = 2.0f * camera.PixelsPerUnit(screen_) * toMap;
    for (const Light2D* light : lights) {
        if (!light->IsEnabled() || light->global) continue;
        const Vector2 center = camera.WorldToScreen(RenderPosition(light->GetTransform()), screen_, eye_) * toMap;
        const float size = diameter * light->radius;
        device_.DrawQuad({lightTexture_,
                          {},
                          center,
                          {size, size},
                          0.0f,
                          false,
                          false,
                          Scaled(light->color, light->intensity),
                          BlendMode::Add});
    }
    device_.SetTarget(kNoTexture);
    device_.DrawQuad({lightMap_, {}, screen_ * 0.5f, screen_, 0.0f, false, false, Color{}, BlendMode::Multiply});
}

void Renderer::DrawInterface(World& world) {
    std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (const Canvas* canvas : canvases) {
        if (canvas->IsEnabled()) DrawWidgets(canvas->GetTransform());
    }
}

void Renderer::DrawWidgets(const Transform& transform) {
    const SceneObject& object = transform.Owner();
    if (!object.IsActiveInHierarchy()) return;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect != nullptr) {
        const RectTransform::Rect area = rect->ScreenRect();
        if (const Image* image = object.GetComponent<Image>(); image != nullptr && image->IsEnabled()) {
            const ResolvedSprite* picture = image->sprite.IsEmpty() ? nullptr : Resolve(image->sprite);
            const Vector2 size{area.width, area.height};
            if (picture != nullptr) {
                device_.DrawQuad({picture->texture, picture->source, Vector2{area.x, area.y} + size * 0.5f, size, 0.0f,
                                  false, false, image->color});
            } else {
                device_.FillRect({area.x, area.y}, size, image->color);
            }
        }
        const Text* label = object.GetComponent<Text>();
        if (label != nullptr && label->IsEnabled() && !label->text.empty()) {
            const std::filesystem::path font = engine_.GetContent().AssetsRoot() / "fonts" / (label->font + ".ttf");
            const int pixelSize = std::max(1, static_cast<int>(std::lround(label->fontSize * rect->CanvasScale())));
            try {
                const PixelSize size = device_.MeasureText(font, pixelSize, label->text);
                float x = area.x;
                if (label->alignment == Text::Alignment::Center) x += (area.width - static_cast<float>(size.w)) * 0.5f;
                if (label->alignment == Text::Alignment::Right) x += area.width - static_cast<float>(size.w);
                const float y = area.y + (area.height - static_cast<float>(size.h)) * 0.5f;
                device_.DrawText({font, pixelSize, label->text, {std::round(x), std::round(y)}, label->color});
            } catch (const RenderError& error) {
                Report(error.what());
            }
        }
    }
    for (const Transform* child : transform.Children()) DrawWidgets(*child);
}

}  // namespace leapling
