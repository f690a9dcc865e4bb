/*
 * Draws a world's frame through a RenderDevice and counts what it costs. Draw sizes the scene,
 * plans the lights, draws the sorted sprites, tiles and particles, stretches a scaled scene over
 * the output, and then draws the interface and the overlay at full size. The helpers share state
 * that must be set before they run: the target size, the clip, the tint, the screen size and the
 * camera's position. Pictures, sheets and resolved sprites are cached across frames, failures
 * included where noted, and problems are logged once.
 */
#include "engine/render/Renderer.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/TileLayer.h"
#include "engine/render/Camera.h"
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

namespace leapling {

Renderer::Renderer(Engine& engine, RenderDevice& device)
    : engine_(engine),
      device_(device),
      spritesFolder_(engine.GetContent().AssetsRoot() / "sprites"),
      poses_(&engine.GetRenderPoses()) {
    // For measuring smoothness: LEAPLING_TRACE_DRAWN=NAME prints where the object NAME is drawn in every frame.
    if (const char* traced = std::getenv("LEAPLING_TRACE_DRAWN")) traced_ = traced;
}

// The textures belong to the device, so it must outlive the renderer. Failed pictures are stored
// as kNoTexture, which Release passes over.
Renderer::~Renderer() {
    for (const auto& [path, texture] : textures_) Release(texture);
    for (TextureId texture : {lightTexture_, lightMap_, plainLightMap_, sceneTarget_}) Release(texture);
    for (const auto& [key, chunk] : chunks_) Release(chunk.texture);
}

void Renderer::Present(World& world) {
    FrameStats& stats = engine_.GetStats();
    {
        // This scope closes before the device presents, so time spent in the device's Present is
        // not counted as drawing.
        FrameStats::Scope timed(stats, FrameStats::Phase::Drawing);
        Draw(world);
    }
    FrameStats::Scope timed(stats, FrameStats::Phase::Present);
    device_.Present();
}

// Whether a rectangle centred on `center` (turned any way when `turned`) reaches into the current target, or its
// clip. Anything that does not would draw no pixel, so leaving it out changes nothing.
bool Renderer::Visible(Vector2 center, Vector2 size, bool turned) const {
    // Half the diagonal is the furthest a corner gets from the centre at any angle: a 6 by 8
    // rectangle never reaches beyond 5. The test may keep a turned rectangle that misses the area,
    // but never drops one that touches it.
    const float radius = 0.5f * std::hypot(size.x, size.y);
    const Vector2 half = turned ? Vector2{radius, radius} : Vector2{std::fabs(size.x), std::fabs(size.y)} * 0.5f;
    const PixelRect area = clip_.value_or(PixelRect{0, 0, static_cast<int>(target_.x), static_cast<int>(target_.y)});
    // A pixel of slack for the rounding of the device's edges.
    return center.x + half.x >= static_cast<float>(area.x) - 1.0f &&
        center.y + half.y >= static_cast<float>(area.y) - 1.0f &&
        center.x - half.x <= static_cast<float>(area.x + area.w) + 1.0f &&
        center.y - half.y <= static_cast<float>(area.y + area.h) + 1.0f;
}

// An upper estimate of the fill: the size is capped at the clip or target, but the position is
// ignored. A quad 3000 wide on a 1920 wide target counts as 1920, and one hanging half off the
// edge counts in full.
void Renderer::Count(Vector2 size) {
    FrameStats::DrawCounts& drawn = engine_.GetStats().Drawn();
    ++drawn.drawCalls;
    const Vector2 area = clip_ ? Vector2{static_cast<float>(clip_->w), static_cast<float>(clip_->h)} : target_;
    const float w = std::min(std::fabs(size.x), area.x);
    const float h = std::min(std::fabs(size.y), area.y);
    drawn.pixels += static_cast<int64_t>(w * h);
}

// Alpha is left alone, so a tint darkens or colours a draw without making it more transparent.
Color Renderer::Tinted(const Color& color) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a};
}

// A normal draw at no alpha (a faded-out screen cover, a particle at the end of its life) changes no pixel.
bool Renderer::Unseen(const Color& color, BlendMode blend) {
    // Alpha is judged as the 8-bit value it becomes: 0.001 rounds to 0 and is skipped, 0.002
    // rounds to 1 and is drawn. The other blend modes are always drawn, since they do not simply
    // fade out with alpha.
    return blend == BlendMode::Normal && std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255.0f) == 0;
}

// Visibility is tested here only under a clip; DrawSprite and DrawParticles make their own test
// before calling. A draw that is skipped is not counted either.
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

// Counts the whole target even under a clip, because the device's Clear ignores the clip. The
// colour is used as given, without the tint.
void Renderer::ClearTarget(const Color& color) {
    engine_.GetStats().Drawn().pixels += static_cast<int64_t>(target_.x * target_.y);
    device_.Clear(color);
}

// Null when the project has no presets; callers then use a scale of 1. A level past the end takes
// the last preset, so level 3 of two presets gives index 1. The settings keep the level at 0 or
// above, so the cast cannot wrap round.
const QualityPreset* Renderer::ActivePreset() const {
    const auto& presets = engine_.GetProject().qualityPresets;
    if (presets.empty()) return nullptr;
    return &presets[std::min(static_cast<size_t>(engine_.GetGraphics().QualityLevel()), presets.size() - 1)];
}

// At least one pixel each way, since a small size times a small scale could round to an empty
// texture: 3 at 0.1 gives 0.3, which becomes 1 and not 0.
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
    // At full scale the member goes back to kNoTexture, which makes SetTarget below draw straight
    // to the output. Otherwise the target is kept between frames and remade only when its size
    // changes.
    if (scene == output) {
        sceneTarget_ = Release(sceneTarget_);
    } else if (sceneTarget_ == kNoTexture || device_.TextureSize(sceneTarget_) != scene) {
        Release(sceneTarget_);
        sceneTarget_ = device_.CreatePixelTarget(scene);
    }
    screen_ = {static_cast<float>(scene.w), static_cast<float>(scene.h)};
    device_.SetTarget(sceneTarget_);
    target_ = screen_;
    // Without a camera the scene is plain black, but the interface and overlay are still drawn.
    const Camera* camera = Camera::Main(world);
    if (camera == nullptr) {
        ClearTarget({0.0f, 0.0f, 0.0f, 1.0f});
    } else {
        // Taken once, before anything converts world positions to the screen, so the whole scene
        // is drawn from the same camera position.
        eye_ = RenderPosition(camera->GetTransform());
        if (!traced_.empty()) TraceDrawnPlace(world, *camera);
        PlanLights(world, *camera);
        // The light map is drawn before the scene: a GPU then finishes with it before the scene starts instead of
        // breaking off the scene's drawing to make it.
        UpdateLightMap();
        PlanLightBox();
        // ClearTarget does not apply the tint, so the background is tinted here to match the quads
        // and fills drawn over it.
        ClearTarget(Tinted(camera->backgroundColor));
        items_.clear();
        // Sprites, tile layers and emitters share one list, so their sorting orders are compared
        // with each other. The stable sort keeps components of equal order in the sequence the
        // world returned them, which stops them swapping places between frames while that sequence
        // holds.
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
        // The tint belongs to the scene. The stretched copy and the interface also go through Quad
        // and Fill, so a tint left in place would colour them as well.
        tint_ = Color{};
        DrawLights();
        DropGoneChunks();
    }
    if (sceneTarget_ != kNoTexture) {
        device_.SetTarget(kNoTexture);
        // Changed before the quad is drawn, because Count caps the pixels at this size.
        target_ = outputSize;
        // Copy replaces what the output held, so the output needs no clearing of its own.
        Quad({sceneTarget_, {}, outputSize * 0.5f, outputSize, 0.0f, false, false, Color{}, BlendMode::Copy});
    }
    // Interface coordinates are output pixels, so a lower render scale leaves widgets and text
    // sharp.
    screen_ = target_ = outputSize;
    DrawInterface(world);
    // The overlay gets the bare device: its draws are neither tinted nor counted.
    if (overlay_) overlay_(device_);
}

void Renderer::DrawItems(const Camera& camera) {
    for (const DrawItem& item : items_) {
        if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(item.component)) {
            DrawSprite(*sprite, camera);
        } else if (const auto* tiles = dynamic_cast<const TileLayer*>(item.component)) {
            DrawTiles(*tiles, camera);
        } else {
            // Draw lists nothing but sprites, tile layers and emitters, so what remains here is an
            // emitter. A new kind of item needs its own branch before this cast.
            DrawParticles(static_cast<const ParticleEmitter&>(*item.component), camera);
        }
    }
}

// Uses the screen size and camera position of the current frame, so it must run after Draw has set
// both. An object that is not found prints nothing.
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

// Drawing meets the same problem again in every frame; the set of messages already seen lets each
// distinct text through once.
void Renderer::Report(const std::string& problem) {
    if (reported_.insert(problem).second) engine_.Log(problem);
}

// A picture that fails to load is remembered as kNoTexture, so the file is not tried again in each
// frame.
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
    // The entry is made before anything can fail, so a sprite that returns early below is found by
    // the lookup above next time and is not loaded again.
    ResolvedSprite& resolved = sprites_[sprite];
    const std::string key = sprite.Text();
    const std::filesystem::path base = spritesFolder_ / sprite.Sheet();
    if (sprite.HasFrame()) {
        // Sprites cut from the same sheet share one loaded copy. After a failed load the pointer
        // stays empty, so another sprite of that sheet tries the file again.
        auto& sheet = sheets_[sprite.Sheet()];
        try {
            if (!sheet) sheet = std::make_unique<SpriteSheet>(SpriteSheet::Load(base.string() + ".json"));
        } catch (const ContentError& error) {
            Report(std::string("sprite \"") + key + "\": " + error.what());
            return nullptr;
        }
        // A negative index means the frame is looked up by its name.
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
    // A sprite without a frame is the whole picture, whose size is known only once the texture is
    // loaded.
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
    // In world units: 32 source pixels at 16 pixels per unit and a scale of 2 make 4 units. The
    // sign of the scale is dropped here and becomes a flip below.
    const float width = static_cast<float>(sprite->source.w) * unitsPerPixel * std::fabs(scale.x);
    const float height = static_cast<float>(sprite->source.h) * unitsPerPixel * std::fabs(scale.y);
    // A negative scale and the flip flag cancel each other out: with both set, the picture is
    // drawn unmirrored.
    const bool flipX = renderer.flipX != (scale.x < 0.0f);
    const bool flipY = renderer.flipY != (scale.y < 0.0f);
    // Mirroring turns the picture about its pivot, so the pivot stays on the object.
    const float pivotX = flipX ? 1.0f - sprite->pivot.x : sprite->pivot.x;
    const float pivotY = flipY ? 1.0f - sprite->pivot.y : sprite->pivot.y;
    // From the pivot to the picture's centre, as the device places quads by their centre. A pivot
    // x of 0 on a sprite 2 units wide gives an offset of 1, and a pivot of 0.5 gives none.
    const Vector2 offset{(0.5f - pivotX) * width, (0.5f - pivotY) * height};
    const float degrees = transform.EulerAngles().z;
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    // The offset turns with the object; otherwise a sprite with an off-centre pivot would spin
    // about its middle instead of its pivot.
    const Vector2 turned{offset.x * std::cos(radians) - offset.y * std::sin(radians),
                         offset.x * std::sin(radians) + offset.y * std::cos(radians)};
    const Vector3 center = RenderPosition(transform) + Vector3(turned);
    const float pixels = camera.PixelsPerUnit(screen_);
    const Vector2 onScreen = camera.WorldToScreen(center, screen_, eye_);
    const Vector2 size{width * pixels, height * pixels};
    if (!Visible(onScreen, size, degrees != 0.0f)) return;
    // Counted once, not again where the scene is drawn a second time under the lights.
    if (!clip_) ++engine_.GetStats().Drawn().sprites;
    // The angle is negated because the transform turns anticlockwise with y up, while the device
    // turns clockwise on screen.
    Quad({sprite->texture, sprite->source, onScreen, size, -degrees, flipX, flipY, renderer.color, BlendMode::Normal});
}

// Returns kNoTexture so that a caller can destroy a texture and reset its member in one
// assignment.
TextureId Renderer::Release(TextureId texture) {
    if (texture != kNoTexture) device_.DestroyTexture(texture);
    return kNoTexture;
}

void Renderer::DrawParticles(const ParticleEmitter& emitter, const Camera& camera) {
    const ResolvedSprite* sprite = emitter.sprite.IsEmpty() ? nullptr : Resolve(emitter.sprite);
    // A sprite that cannot be resolved hides the particles; plain squares are only for emitters
    // with no sprite set.
    if (!emitter.sprite.IsEmpty() && sprite == nullptr) return;
    const float pixels = camera.PixelsPerUnit(screen_);
    for (const ParticleEmitter::Particle& particle : emitter.Particles()) {
        // Particles already live in world space, so their positions are used directly and not
        // through RenderPosition.
        const Vector2 center = camera.WorldToScreen(Vector3(particle.position), screen_, eye_);
        const float side = emitter.SizeOf(particle) * pixels;
        // The particle's size is its width, and the height follows the picture: a 32 by 16 source
        // gives 0.5. The width check avoids dividing by zero.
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

void Renderer::DrawInterface(World& world) {
    std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
    // Canvases of higher order are drawn later and so lie on top; equal ones keep the world's
    // sequence.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (const Canvas* canvas : canvases) {
        if (canvas->IsEnabled()) DrawWidgets(canvas->GetTransform());
    }
}

// Draws an object before its children, so children lie over their parent and later siblings over
// earlier ones. An inactive object ends its whole branch, while one without a RectTransform draws
// nothing itself but still passes on to its children.
void Renderer::DrawWidgets(const Transform& transform) {
    const SceneObject& object = transform.Owner();
    if (!object.IsActiveInHierarchy()) return;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect != nullptr) {
        const RectTransform::Rect area = rect->ScreenRect();
        if (const Image* image = object.GetComponent<Image>(); image != nullptr && image->IsEnabled()) {
            const ResolvedSprite* picture = image->sprite.IsEmpty() ? nullptr : Resolve(image->sprite);
            const Vector2 size{area.width, area.height};
            // An image with no sprite, or one that cannot be resolved, becomes a plain rectangle
            // in its colour.
            if (picture != nullptr) {
                Quad({picture->texture, picture->source, Vector2{area.x, area.y} + size * 0.5f, size, 0.0f, false,
                      false, image->color});
            } else {
                Fill({area.x, area.y}, size, image->color);
            }
        }
        const Text* label = object.GetComponent<Text>();
        // Text goes to the device directly and not through Quad or Fill, so the check for
        // invisible colour and the counting are done here.
        if (label != nullptr && label->IsEnabled() && !label->text.empty() &&
            !Unseen(label->color, BlendMode::Normal)) {
            const std::filesystem::path font = engine_.GetContent().AssetsRoot() / "fonts" / (label->font + ".ttf");
            // Font size follows the canvas scale: 16 at 1.5 gives 24 pixels. It never drops below
            // 1.
            const int pixelSize = std::max(1, static_cast<int>(std::lround(label->fontSize * rect->CanvasScale())));
            // Caught per label, so a font that cannot be opened costs only this text and the
            // children are still drawn.
            try {
                const PixelSize size = device_.MeasureText(font, pixelSize, label->text);
                // Left alignment keeps the area's edge. For text 40 wide in an area of 100,
                // centring adds 30 and right alignment adds 60; text wider than the area gets a
                // negative shift and sticks out.
                float x = area.x;
                if (label->alignment == Text::Alignment::Center) x += (area.width - static_cast<float>(size.w)) * 0.5f;
                if (label->alignment == Text::Alignment::Right) x += area.width - static_cast<float>(size.w);
                const float y = area.y + (area.height - static_cast<float>(size.h)) * 0.5f;
                Count({static_cast<float>(size.w), static_cast<float>(size.h)});
                // Rounded because centring can give half pixels; the text then starts on a whole
                // pixel.
                device_.DrawText({font, pixelSize, label->text, {std::round(x), std::round(y)}, label->color});
            } catch (const RenderError& error) {
                Report(error.what());
            }
        }
    }
    for (const Transform* child : transform.Children()) DrawWidgets(*child);
}

}  // namespace leapling
