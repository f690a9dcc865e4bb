#include "engine/render/Renderer.h"

#include "engine/content/TileLayer.h"
#include "engine/content/Tileset.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

namespace leapling {
namespace {

constexpr uint32_t kFlipX = 0x80000000u;
constexpr uint32_t kFlipY = 0x40000000u;
constexpr uint32_t kFlipDiagonal = 0x20000000u;
// Cells a side of a cached chunk of a tile layer.
constexpr int kChunkCells = 8;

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

// Tile layers: tile by tile in view, or on a GPU as cached chunks of whole cells.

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

}  // namespace leapling
