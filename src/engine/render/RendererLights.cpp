#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace leapling {
namespace {

constexpr int kLightTextureSize = 64;
// Point lights in view beyond which the light map is multiplied in whole on a GPU.
constexpr size_t kMaxLightSquares = 8;

// A white disc whose alpha falls smoothly from 1 at the centre to 0 at the rim; lights tint it.
std::vector<uint32_t> LightFalloff() {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(kLightTextureSize) * kLightTextureSize);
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

}  // namespace

// Lights: the scene multiplied by the sum of its lights, drawn into a light map where point lights shine.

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

}  // namespace leapling
