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
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace leapling {
namespace {

constexpr uint32_t kFlipX = 0x80000000u;
constexpr uint32_t kFlipY = 0x40000000u;
constexpr uint32_t kFlipDiagonal = 0x20000000u;
constexpr int kLightTextureSize = 64;
// Cells a side of a cached chunk of a tile layer.
constexpr int kChunkCells = 8;
// Point lights in view beyond which the light map is multiplied in whole on a GPU.
constexpr size_t kMaxLightSquares = 8;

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

// Whether a light map of this colour leaves what it multiplies as it was: every channel is full once made a byte.
bool IsFullLight(const Color& color) {
    const auto full = [](float value) { return std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f) == 255; };
    return full(color.r) && full(color.g) && full(color.b);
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
      poses_(&engine.GetRenderPoses()) {
    // For measuring smoothness: LEAPLING_TRACE_DRAWN=NAME prints where the object NAME is drawn in every frame.
    if (const char* traced = std::getenv("LEAPLING_TRACE_DRAWN")) traced_ = traced;
}

Renderer::~Renderer() {
    for (const auto& [path, texture] : textures_) Release(texture);
    for (TextureId texture : {lightTexture_, lightMap_, plainLightMap_, sceneTarget_}) Release(texture);
    for (const auto& [key, chunk] : chunks_) Release(chunk.texture);
}

void Renderer::Present(World& world) {
    FrameStats& stats = engine_.GetStats();
    {
        FrameStats::Scope timed(stats, FrameStats::Phase::Drawing);
        Draw(world);
    }
    FrameStats::Scope timed(stats, FrameStats::Phase::Present);
    device_.Present();
}

// Whether a rectangle centred on `center` (turned any way when `turned`) reaches into the current target, or its
// clip. Anything that does not would draw no pixel, so leaving it out changes nothing.
bool Renderer::Visible(Vector2 center, Vector2 size, bool turned) const {
    const float radius = 0.5f * std::hypot(size.x, size.y);
    const Vector2 half = turned ? Vector2{radius, radius} : Vector2{std::fabs(size.x), std::fabs(size.y)} * 0.5f;
    const PixelRect area = clip_.value_or(PixelRect{0, 0, static_cast<int>(target_.x), static_cast<int>(target_.y)});
    // A pixel of slack for the rounding of the device's edges.
    return center.x + half.x >= static_cast<float>(area.x) - 1.0f &&
        center.y + half.y >= static_cast<float>(area.y) - 1.0f &&
        center.x - half.x <= static_cast<float>(area.x + area.w) + 1.0f &&
        center.y - half.y <= static_cast<float>(area.y + area.h) + 1.0f;
}

void Renderer::Count(Vector2 size) {
    FrameStats::DrawCounts& drawn = engine_.GetStats().Drawn();
    ++drawn.drawCalls;
    const Vector2 area = clip_ ? Vector2{static_cast<float>(clip_->w), static_cast<float>(clip_->h)} : target_;
    const float w = std::min(std::fabs(size.x), area.x);
    const float h = std::min(std::fabs(size.y), area.y);
    drawn.pixels += static_cast<int64_t>(w * h);
}

Color Renderer::Tinted(const Color& color) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a};
}

// A normal draw at no alpha (a faded-out screen cover, a particle at the end of its life) changes no pixel.
bool Renderer::Unseen(const Color& color, BlendMode blend) {
    return blend == BlendMode::Normal && std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255.0f) == 0;
}

void Renderer::Quad(const QuadDraw& quad) {
    if (Unseen(quad.color, quad.blend) || (clip_ && !Visible(quad.center, quad.size, quad.angle != 0.0f))) return;
    Count(quad.size);
    QuadDraw tinted = quad;
    tinted.color = Tinted(quad.color);
    device_.DrawQuad(tinted);
}

void Renderer::Fill(Vector2 topLeft, Vector2 size, const Color& color, BlendMode blend) {
    if (Unseen(color, blend) || (clip_ && !Visible(topLeft + size * 0.5f, size, false))) return;
    Count(size);
    device_.FillRect(topLeft, size, Tinted(color), blend);
}

void Renderer::ClearTarget(const Color& color) {
    engine_.GetStats().Drawn().pixels += static_cast<int64_t>(target_.x * target_.y);
    device_.Clear(color);
}

const QualityPreset* Renderer::ActivePreset() const {
    const auto& presets = engine_.GetProject().qualityPresets;
    if (presets.empty()) return nullptr;
    return &presets[std::min(static_cast<size_t>(engine_.GetGraphics().QualityLevel()), presets.size() - 1)];
}

PixelSize Renderer::ScaledSize(PixelSize size, float scale) {
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(size.w) * scale))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(size.h) * scale)))};
}

PixelSize Renderer::LightMapSize(PixelSize scene) const {
    const QualityPreset* preset = ActivePreset();
    return ScaledSize(scene, preset != nullptr ? preset->lightMapScale : 1.0f);
}

PixelSize Renderer::SceneSize(PixelSize output) const {
    const QualityPreset* preset = ActivePreset();
    return ScaledSize(output, preset != nullptr ? preset->renderScale : 1.0f);
}

void Renderer::Draw(World& world) {
    const PixelSize output = device_.OutputSize();
    const Vector2 outputSize{static_cast<float>(output.w), static_cast<float>(output.h)};
    // Widgets lay themselves out for the screen being drawn.
    engine_.GetUi().SetScreenSize(outputSize);
    // The scene goes straight to the output, or to a smaller picture stretched over it afterwards.
    const PixelSize scene = SceneSize(output);
    if (scene == output) {
        sceneTarget_ = Release(sceneTarget_);
    } else if (sceneTarget_ == kNoTexture || device_.TextureSize(sceneTarget_) != scene) {
        Release(sceneTarget_);
        sceneTarget_ = device_.CreatePixelTarget(scene);
    }
    screen_ = {static_cast<float>(scene.w), static_cast<float>(scene.h)};
    device_.SetTarget(sceneTarget_);
    target_ = screen_;
    const Camera* camera = Camera::Main(world);
    if (camera == nullptr) {
        ClearTarget({0.0f, 0.0f, 0.0f, 1.0f});
    } else {
        eye_ = RenderPosition(camera->GetTransform());
        if (!traced_.empty()) TraceDrawnPlace(world, *camera);
        PlanLights(world, *camera);
        // The light map is drawn before the scene: a GPU then finishes with it before the scene starts instead of
        // breaking off the scene's drawing to make it.
        UpdateLightMap();
        PlanLightBox();
        ClearTarget(Tinted(camera->backgroundColor));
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
        DrawItems(*camera);
        if (lights_.box) RedrawUnderLights(*camera);
        tint_ = Color{};
        DrawLights();
        DropGoneChunks();
    }
    if (sceneTarget_ != kNoTexture) {
        device_.SetTarget(kNoTexture);
        target_ = outputSize;
        Quad({sceneTarget_, {}, outputSize * 0.5f, outputSize, 0.0f, false, false, Color{}, BlendMode::Copy});
    }
    screen_ = target_ = outputSize;
    DrawInterface(world);
    if (overlay_) overlay_(device_);
}

void Renderer::DrawItems(const Camera& camera) {
    for (const DrawItem& item : items_) {
        if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(item.component)) {
            DrawSprite(*sprite, camera);
        } else if (const auto* tiles = dynamic_cast<const TileLayer*>(item.component)) {
            DrawTiles(*tiles, camera);
        } else {
            DrawParticles(static_cast<const ParticleEmitter&>(*item.component), camera);
        }
    }
}

void Renderer::TraceDrawnPlace(const World& world, const Camera& camera) const {
    const SceneObject* object = world.FindObject(traced_);
    if (object == nullptr) return;
    const Vector3 drawn = RenderPosition(object->GetTransform());
    const Vector2 onScreen = camera.WorldToScreen(drawn, screen_, eye_);
    const Time& time = engine_.GetTime();
    std::fprintf(stderr, "drawn %s frame %lld real %.6f screen %.3f %.3f world %.5f eye %.5f\n", traced_.c_str(),
                 static_cast<long long>(time.FrameCount()), time.RealTime(), onScreen.x, onScreen.y, drawn.x, eye_.x);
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
    const Vector2 onScreen = camera.WorldToScreen(center, screen_, eye_);
    const Vector2 size{width * pixels, height * pixels};
    if (!Visible(onScreen, size, degrees != 0.0f)) return;
    // Counted once, not again where the scene is drawn a second time under the lights.
    if (!clip_) ++engine_.GetStats().Drawn().sprites;
    Quad({sprite->texture, sprite->source, onScreen, size, -degrees, flipX, flipY, renderer.color, BlendMode::Normal});
}

void Renderer::DrawTiles(const TileLayer& layer, const Camera& camera) {
    if (layer.Width() <= 0 || layer.Height() <= 0) return;
    if (device_.DrawsOnGpu() && DrawTileChunks(layer, camera)) return;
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
            // Tiles sit on the bottom-left of their cell; edges are rounded to whole pixels so no seams show.
            const float left = origin.x + static_cast<float>(column) * cell.x;
            const float bottom = origin.y + static_cast<float>(up) * cell.y;
            const Vector2 a = camera.WorldToScreen({left, bottom + static_cast<float>(set.tileHeight) * unitsPerPixel},
                                                   screen_, eye_);
            const Vector2 b =
                camera.WorldToScreen({left + static_cast<float>(set.tileWidth) * unitsPerPixel, bottom}, screen_, eye_);
            const Vector2 topLeft{std::round(a.x), std::round(a.y)};
            DrawTile(layer, gid, topLeft, {std::round(b.x) - topLeft.x, std::round(b.y) - topLeft.y},
                     BlendMode::Normal);
        }
    }
}

// One tile's picture, turned and mirrored by its id's bits, into the rectangle at `topLeft` of the current target.
void Renderer::DrawTile(const TileLayer& layer, uint32_t gid, Vector2 topLeft, Vector2 size, BlendMode blend) {
    const TileLayer::TilesetRef* ref = layer.TilesetOf(gid);
    if (ref == nullptr) return;
    const Tileset& set = *ref->tileset;
    const TextureId texture = Texture(set.image);
    if (texture == kNoTexture || set.columns <= 0) return;
    const int local = static_cast<int>((gid & ~TileLayer::kFlipFlags) - ref->firstGid);
    const PixelRect source{set.margin + (local % set.columns) * (set.tileWidth + set.spacing),
                           set.margin + (local / set.columns) * (set.tileHeight + set.spacing), set.tileWidth,
                           set.tileHeight};
    const TileOrientation turn = OrientationOf(gid);
    Quad({texture, source, topLeft + size * 0.5f, size, turn.angle, turn.flipX, turn.flipY, Color{}, blend});
}

bool Renderer::DrawTileChunks(const TileLayer& layer, const Camera& camera) {
    // Chunks hold whole cells, so every tile must be exactly one cell of pixels.
    const float pixelsPerUnit = engine_.GetProject().pixelsPerUnit;
    const PixelSize tile{static_cast<int>(std::lround(layer.TileSize().x * pixelsPerUnit)),
                         static_cast<int>(std::lround(layer.TileSize().y * pixelsPerUnit))};
    if (tile.w <= 0 || tile.h <= 0) return false;
    for (const TileLayer::TilesetRef& ref : layer.Tilesets()) {
        if (ref.tileset->tileWidth != tile.w || ref.tileset->tileHeight != tile.h) return false;
    }
    const Vector3 origin = RenderPosition(layer.GetTransform());
    const Vector2 cell = layer.TileSize();
    const Vector2 chunkSize = cell * static_cast<float>(kChunkCells);
    const Vector2 viewMin = camera.ViewMin(screen_, eye_);
    const Vector2 viewMax = camera.ViewMax(screen_, eye_);
    const int columns = (layer.Width() + kChunkCells - 1) / kChunkCells;
    const int ups = (layer.Height() + kChunkCells - 1) / kChunkCells;
    const int firstColumn = std::max(0, static_cast<int>(std::floor((viewMin.x - origin.x) / chunkSize.x)));
    const int lastColumn = std::min(columns - 1, static_cast<int>(std::floor((viewMax.x - origin.x) / chunkSize.x)));
    const int firstUp = std::max(0, static_cast<int>(std::floor((viewMin.y - origin.y) / chunkSize.y)));
    const int lastUp = std::min(ups - 1, static_cast<int>(std::floor((viewMax.y - origin.y) / chunkSize.y)));
    for (int up = firstUp; up <= lastUp; ++up) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const TileChunk& chunk = Chunk(layer, column, up, tile);
            if (chunk.texture == kNoTexture) continue;
            // The chunk's tiled cells, with edges rounded to whole pixels as single tiles are.
            const float left = origin.x + static_cast<float>(chunk.cells.x) * cell.x;
            const float bottom = origin.y + static_cast<float>(layer.Height() - chunk.cells.y - chunk.cells.h) * cell.y;
            const Vector2 a =
                camera.WorldToScreen({left, bottom + static_cast<float>(chunk.cells.h) * cell.y}, screen_, eye_);
            const Vector2 b =
                camera.WorldToScreen({left + static_cast<float>(chunk.cells.w) * cell.x, bottom}, screen_, eye_);
            const Vector2 topLeft{std::round(a.x), std::round(a.y)};
            const Vector2 size{std::round(b.x) - topLeft.x, std::round(b.y) - topLeft.y};
            Quad({chunk.texture, {}, topLeft + size * 0.5f, size, 0.0f, false, false, Color{}, BlendMode::Normal});
        }
    }
    return true;
}

const Renderer::TileChunk& Renderer::Chunk(const TileLayer& layer, int chunkColumn, int chunkUp, PixelSize tile) {
    TileChunk& chunk = chunks_[{&layer, chunkColumn, chunkUp}];
    // A layer made where a gone one was is not the same layer: its Ref to the old one reads null.
    if (chunk.layer.Get() == &layer && chunk.revision == layer.Revision()) return chunk;
    Release(chunk.texture);
    chunk = {Ref<Component>(const_cast<TileLayer*>(&layer)), layer.Revision(), kNoTexture, {}};
    // The smallest rectangle of the chunk's cells holding all its tiles (columns from the left, rows from the top), so
    // the sky around a platform costs no pixels.
    const int columnBegin = chunkColumn * kChunkCells;
    const int columnEnd = std::min(layer.Width(), columnBegin + kChunkCells);
    const int rowEnd = layer.Height() - chunkUp * kChunkCells;
    const int rowBegin = std::max(0, rowEnd - kChunkCells);
    int left = columnEnd;
    int right = columnBegin;
    int top = rowEnd;
    int below = rowBegin;
    for (int row = rowBegin; row < rowEnd; ++row) {
        for (int column = columnBegin; column < columnEnd; ++column) {
            if (layer.GidAt(column, row) == 0) continue;
            left = std::min(left, column);
            right = std::max(right, column + 1);
            top = std::min(top, row);
            below = std::max(below, row + 1);
        }
    }
    if (left >= right) return chunk;
    chunk.cells = {left, top, right - left, below - top};
    const PixelSize size{chunk.cells.w * tile.w, chunk.cells.h * tile.h};
    chunk.texture = device_.CreatePixelTarget(size);
    // The tiles' own colours: the chunk is tinted when it is drawn. Nor is the chunk clipped to the lights' box.
    const Color tint = std::exchange(tint_, Color{});
    const std::optional<PixelRect> clip = std::exchange(clip_, std::nullopt);
    device_.SetTarget(chunk.texture);
    const Vector2 screen = target_;
    target_ = {static_cast<float>(size.w), static_cast<float>(size.h)};
    ClearTarget({0.0f, 0.0f, 0.0f, 0.0f});
    for (int row = top; row < below; ++row) {
        for (int column = left; column < right; ++column) {
            const uint32_t gid = layer.GidAt(column, row);
            if (gid == 0) continue;
            const Vector2 at{static_cast<float>((column - left) * tile.w), static_cast<float>((row - top) * tile.h)};
            // Copied, not blended: the chunk keeps each tile's own pixels, clear ones included, to be blended once.
            DrawTile(layer, gid, at, {static_cast<float>(tile.w), static_cast<float>(tile.h)}, BlendMode::Copy);
        }
    }
    device_.SetTarget(sceneTarget_);
    target_ = screen;
    tint_ = tint;
    clip_ = clip;
    if (clip_) device_.SetClip(clip_);
    return chunk;
}

TextureId Renderer::Release(TextureId texture) {
    if (texture != kNoTexture) device_.DestroyTexture(texture);
    return kNoTexture;
}

// Lets go of the pictures of layers that are gone or have new tiles.
void Renderer::DropGoneChunks() {
    for (auto chunk = chunks_.begin(); chunk != chunks_.end();) {
        const auto* layer = static_cast<const TileLayer*>(chunk->second.layer.Get());
        if (layer == std::get<0>(chunk->first) && chunk->second.revision == layer->Revision()) {
            ++chunk;
            continue;
        }
        Release(chunk->second.texture);
        chunk = chunks_.erase(chunk);
    }
}

void Renderer::DrawParticles(const ParticleEmitter& emitter, const Camera& camera) {
    const ResolvedSprite* sprite = emitter.sprite.IsEmpty() ? nullptr : Resolve(emitter.sprite);
    if (!emitter.sprite.IsEmpty() && sprite == nullptr) return;
    const float pixels = camera.PixelsPerUnit(screen_);
    for (const ParticleEmitter::Particle& particle : emitter.Particles()) {
        const Vector2 center = camera.WorldToScreen(Vector3(particle.position), screen_, eye_);
        const float side = emitter.SizeOf(particle) * pixels;
        const float aspect = sprite != nullptr && sprite->source.w > 0
            ? static_cast<float>(sprite->source.h) / static_cast<float>(sprite->source.w)
            : 1.0f;
        const Vector2 size{side, side * aspect};
        if (!Visible(center, size, false)) continue;
        const Color color = emitter.ColorOf(particle);
        if (sprite == nullptr) {
            Fill(center - size * 0.5f, size, color);
        } else {
            Quad({sprite->texture, sprite->source, center, size, 0.0f, false, false, color, BlendMode::Normal});
        }
    }
}

void Renderer::PlanLights(World& world, const Camera& camera) {
    lights_.lit = false;
    lights_.spots.clear();
    Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
    const std::vector<Light2D*> lights = world.FindObjectsOfType<Light2D>();
    for (const Light2D* light : lights) {
        if (!light->IsEnabled()) continue;
        lights_.lit = true;
        if (!light->global) continue;
        const Color added = Scaled(light->color, light->intensity);
        ambient = {ambient.r + added.r, ambient.g + added.g, ambient.b + added.b, 1.0f};
        ++engine_.GetStats().Drawn().lights;
    }
    lights_.sum = Scaled(ambient, 1.0f);
    const float diameter = 2.0f * camera.PixelsPerUnit(screen_);
    for (const Light2D* light : lights) {
        if (!light->IsEnabled() || light->global) continue;
        const Vector2 center = camera.WorldToScreen(RenderPosition(light->GetTransform()), screen_, eye_);
        const float size = diameter * light->radius;
        if (Visible(center, {size, size}, false)) lights_.spots.push_back({light, center, size});
    }
    // Only global light in view makes the light map one colour everywhere. On a GPU, tinting every draw of the scene
    // by it gives the picture without a pass over the whole screen; the software renderer's pictures keep the exact
    // multiply of its light map.
    const bool plain = lights_.lit && lights_.spots.empty() && !IsFullLight(lights_.sum);
    lights_.tinted = plain && device_.DrawsOnGpu();
    tint_ = lights_.tinted ? lights_.sum : Color{};
}

PixelSize Renderer::LightMapSize() const {
    return LightMapSize({static_cast<int>(screen_.x), static_cast<int>(screen_.y)});
}

void Renderer::UpdateLightMap() {
    if (!lights_.lit || lights_.tinted || lights_.spots.empty()) return;
    const PixelSize mapSize = LightMapSize();
    if (lightMap_ == kNoTexture || device_.TextureSize(lightMap_) != mapSize) {
        Release(lightMap_);
        lightMap_ = device_.CreateTarget(mapSize);
        lightMapHolds_ = {};
    }
    if (lightTexture_ == kNoTexture) {
        lightTexture_ = device_.CreateTexture({kLightTextureSize, kLightTextureSize}, LightFalloff(), true);
    }
    const float toMap = static_cast<float>(mapSize.w) / screen_.x;
    lightMapWanted_.sum = lights_.sum;
    lightMapWanted_.lights.clear();
    for (const Spot& spot : lights_.spots) {
        ++engine_.GetStats().Drawn().lights;
        lightMapWanted_.lights.push_back({spot.center * toMap,
                                          {spot.size * toMap, spot.size * toMap},
                                          Scaled(spot.light->color, spot.light->intensity)});
    }
    // The map keeps its pixels between frames: one made of the same lights at the same places is drawn already.
    if (lightMapWanted_ != lightMapHolds_) {
        device_.SetTarget(lightMap_);
        target_ = {static_cast<float>(mapSize.w), static_cast<float>(mapSize.h)};
        ClearTarget(lights_.sum);
        for (const MapLight& light : lightMapWanted_.lights) {
            Quad({lightTexture_, {}, light.center, light.size, 0.0f, false, false, light.color, BlendMode::Add});
        }
        std::swap(lightMapHolds_, lightMapWanted_);
        device_.SetTarget(sceneTarget_);
        target_ = screen_;
    }
}

// On a GPU, a view whose point lights gather in less than half of it is tinted by the global light like a plainly lit
// one, and only the box around the lights' squares is drawn again untinted and multiplied by the map: the same
// product up to the rounding of the last bit, without a pass over the rest of the screen. The box's edges must fall
// on whole pixels of both the map and the scene.
void Renderer::PlanLightBox() {
    lights_.box.reset();
    lights_.squares.clear();
    if (!device_.DrawsOnGpu() || !lights_.lit || lights_.tinted || lights_.spots.empty()) return;
    const PixelSize mapSize = LightMapSize();
    lights_.squares = SpotSquares(mapSize);
    const std::vector<PixelRect>& squares = lights_.squares;
    if (IsFullLight(lights_.sum) || squares.empty() || squares.size() > kMaxLightSquares) return;
    const int scale = static_cast<int>(screen_.x) / mapSize.w;
    if (scale * mapSize.w != static_cast<int>(screen_.x) || scale * mapSize.h != static_cast<int>(screen_.y)) return;
    int left = mapSize.w;
    int top = mapSize.h;
    int right = 0;
    int bottom = 0;
    for (const PixelRect& square : squares) {
        left = std::min(left, square.x);
        top = std::min(top, square.y);
        right = std::max(right, square.x + square.w);
        bottom = std::max(bottom, square.y + square.h);
    }
    if ((right - left) * (bottom - top) * 2 > mapSize.w * mapSize.h) return;
    lights_.box = PixelRect{left, top, right - left, bottom - top};
    tint_ = lights_.sum;
}

void Renderer::RedrawUnderLights(const Camera& camera) {
    const int scale = static_cast<int>(screen_.x) / LightMapSize().w;
    const PixelRect& box = *lights_.box;
    clip_ = PixelRect{box.x * scale, box.y * scale, box.w * scale, box.h * scale};
    device_.SetClip(clip_);
    tint_ = Color{};
    Fill({static_cast<float>(clip_->x), static_cast<float>(clip_->y)},
         {static_cast<float>(clip_->w), static_cast<float>(clip_->h)}, camera.backgroundColor, BlendMode::Copy);
    DrawItems(camera);
}

void Renderer::DrawLights() {
    if (!lights_.lit || lights_.tinted) return;
    // Only global light in view: the map is one colour everywhere, so a one-pixel map stretched over the screen
    // gives the same picture, and a white one would change nothing at all.
    if (lights_.spots.empty()) {
        if (!IsFullLight(lights_.sum)) MultiplyPlain(lights_.sum, {0.0f, 0.0f}, screen_);
        return;
    }
    const PixelSize mapSize = LightMapSize();
    const float toMap = static_cast<float>(mapSize.w) / screen_.x;
    const PixelRect area = lights_.box.value_or(PixelRect{0, 0, mapSize.w, mapSize.h});
    if (!device_.DrawsOnGpu() || !MultiplyAroundSpots(area, toMap)) {
        // All of the map (or of the box), stretched over the screen.
        const Vector2 topLeft = Vector2{static_cast<float>(area.x), static_cast<float>(area.y)} / toMap;
        const Vector2 size = Vector2{static_cast<float>(area.w), static_cast<float>(area.h)} / toMap;
        Quad({lightMap_, lights_.box ? area : PixelRect{}, topLeft + size * 0.5f, size, 0.0f, false, false, Color{},
              BlendMode::Multiply});
    }
    if (lights_.box) {
        device_.SetClip(std::nullopt);
        clip_.reset();
    }
}

std::vector<PixelRect> Renderer::SpotSquares(PixelSize mapSize) const {
    const auto clampX = [&](float x) { return std::clamp(static_cast<int>(x), 0, mapSize.w); };
    const auto clampY = [&](float y) { return std::clamp(static_cast<int>(y), 0, mapSize.h); };
    std::vector<PixelRect> squares;
    for (const MapLight& light : lightMapHolds_.lights) {
        const int left = clampX(std::floor(light.center.x - light.size.x * 0.5f));
        const int top = clampY(std::floor(light.center.y - light.size.y * 0.5f));
        const int right = clampX(std::ceil(light.center.x + light.size.x * 0.5f));
        const int bottom = clampY(std::ceil(light.center.y + light.size.y * 0.5f));
        if (right > left && bottom > top) squares.push_back({left, top, right - left, bottom - top});
    }
    return squares;
}

bool Renderer::MultiplyAroundSpots(PixelRect area, float toMap) {
    // Outside every point light's square the map is the global light's sum, so on a GPU only the squares are
    // multiplied by the map and the rest of the area by that one colour: fewer pixels read from the map, the same
    // product up to the rounding of the last bit. The squares' edges cut the area into a grid whose cells are each in
    // some square or in none; a row's runs of cells of one kind are drawn as one rectangle, so each pixel is
    // multiplied once. Squares covering most of the area, or so many that the grid is fine, gain nothing.
    const std::vector<PixelRect>& squares = lights_.squares;
    if (squares.empty() || squares.size() > kMaxLightSquares) return false;
    std::vector<int> columns{area.x, area.x + area.w};
    std::vector<int> rows{area.y, area.y + area.h};
    for (const PixelRect& square : squares) {
        columns.insert(
            columns.end(),
            {std::clamp(square.x, area.x, area.x + area.w), std::clamp(square.x + square.w, area.x, area.x + area.w)});
        rows.insert(
            rows.end(),
            {std::clamp(square.y, area.y, area.y + area.h), std::clamp(square.y + square.h, area.y, area.y + area.h)});
    }
    for (std::vector<int>* edges : {&columns, &rows}) {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    const auto inSquare = [&](int x, int y) {
        return std::any_of(squares.begin(), squares.end(),
                           [&](const PixelRect& r) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; });
    };
    // Runs of one kind along each band of rows: from the map where a square lies, plain elsewhere.
    struct Run {
        PixelRect area;
        bool lit;
    };
    std::vector<Run> runs;
    int litArea = 0;
    for (size_t row = 0; row + 1 < rows.size(); ++row) {
        const int top = rows[row];
        const int height = rows[row + 1] - top;
        for (size_t column = 0; column + 1 < columns.size(); ++column) {
            const bool lit = inSquare(columns[column], top);
            const int width = columns[column + 1] - columns[column];
            if (lit) litArea += width * height;
            if (!runs.empty() && runs.back().lit == lit && runs.back().area.y == top) {
                runs.back().area.w += width;
            } else {
                runs.push_back({{columns[column], top, width, height}, lit});
            }
        }
    }
    if (litArea * 10 > area.w * area.h * 7) return false;
    for (const Run& run : runs) {
        const Vector2 topLeft = Vector2{static_cast<float>(run.area.x), static_cast<float>(run.area.y)} / toMap;
        const Vector2 size = Vector2{static_cast<float>(run.area.w), static_cast<float>(run.area.h)} / toMap;
        if (run.lit) {
            Quad({lightMap_, run.area, topLeft + size * 0.5f, size, 0.0f, false, false, Color{}, BlendMode::Multiply});
        } else if (!IsFullLight(lightMapHolds_.sum)) {
            MultiplyPlain(lightMapHolds_.sum, topLeft, size);
        }
    }
    return true;
}

void Renderer::MultiplyPlain(const Color& light, Vector2 topLeft, Vector2 size) {
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // A GPU multiplies by a plain colour without reading a picture, the same bytes for less work.
    if (device_.DrawsOnGpu()) {
        Fill(topLeft, size, light, BlendMode::Multiply);
        return;
    }
    // A one-pixel light map of that colour, filled again only when the colour changes.
    if (plainLightMap_ == kNoTexture) {
        plainLightMap_ = device_.CreateTarget({1, 1});
        plainLightMapHolds_.reset();
    }
    if (plainLightMapHolds_ != light) {
        device_.SetTarget(plainLightMap_);
        target_ = {1.0f, 1.0f};
        ClearTarget(light);
        plainLightMapHolds_ = light;
        device_.SetTarget(sceneTarget_);
        target_ = screen_;
    }
    Quad({plainLightMap_, {}, topLeft + size * 0.5f, size, 0.0f, false, false, Color{}, BlendMode::Multiply});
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
                Quad({picture->texture, picture->source, Vector2{area.x, area.y} + size * 0.5f, size, 0.0f, false,
                      false, image->color});
            } else {
                Fill({area.x, area.y}, size, image->color);
            }
        }
        const Text* label = object.GetComponent<Text>();
        if (label != nullptr && label->IsEnabled() && !label->text.empty() &&
            !Unseen(label->color, BlendMode::Normal)) {
            const std::filesystem::path font = engine_.GetContent().AssetsRoot() / "fonts" / (label->font + ".ttf");
            const int pixelSize = std::max(1, static_cast<int>(std::lround(label->fontSize * rect->CanvasScale())));
            try {
                const PixelSize size = device_.MeasureText(font, pixelSize, label->text);
                float x = area.x;
                if (label->alignment == Text::Alignment::Center) x += (area.width - static_cast<float>(size.w)) * 0.5f;
                if (label->alignment == Text::Alignment::Right) x += area.width - static_cast<float>(size.w);
                const float y = area.y + (area.height - static_cast<float>(size.h)) * 0.5f;
                Count({static_cast<float>(size.w), static_cast<float>(size.h)});
                device_.DrawText({font, pixelSize, label->text, {std::round(x), std::round(y)}, label->color});
            } catch (const RenderError& error) {
                Report(error.what());
            }
        }
    }
    for (const Transform* child : transform.Children()) DrawWidgets(*child);
}

}  // namespace leapling
