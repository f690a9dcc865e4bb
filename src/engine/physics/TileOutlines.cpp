#include "engine/physics/TileOutlines.h"

#include <array>

namespace leapling {
namespace {

// Directions of boundary edges: +x, +y, -x, -y, so (d + 1) % 4 is a left turn.
constexpr int kDirections = 4;

struct Edge {
    int from = 0;
    int to = 0;
    int direction = 0;
};

}  // namespace

std::vector<std::vector<Vector2>> TraceTileOutlines(const std::vector<uint8_t>& solid, int width, int height) {
    auto isSolid = [&](int column, int row) {
        return column >= 0 && row >= 0 && column < width && row < height &&
            solid[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] != 0;
    };
    const int stride = width + 1;
    auto vertex = [stride](int x, int y) { return y * stride + x; };

    // Each cell side between solid and empty is an edge, directed so that the solid cell is on its left.
    std::vector<Edge> edges;
    std::vector<std::array<int, 2>> outgoing(static_cast<size_t>(stride) * static_cast<size_t>(height + 1), {-1, -1});
    auto addEdge = [&](int from, int to, int direction) {
        std::array<int, 2>& slots = outgoing[static_cast<size_t>(from)];
        slots[slots[0] < 0 ? 0 : 1] = static_cast<int>(edges.size());
        edges.push_back({from, to, direction});
    };
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (!isSolid(column, row)) continue;
            if (!isSolid(column, row - 1)) addEdge(vertex(column, row), vertex(column + 1, row), 0);
            if (!isSolid(column + 1, row)) addEdge(vertex(column + 1, row), vertex(column + 1, row + 1), 1);
            if (!isSolid(column, row + 1)) addEdge(vertex(column + 1, row + 1), vertex(column, row + 1), 2);
            if (!isSolid(column - 1, row)) addEdge(vertex(column, row + 1), vertex(column, row), 3);
        }
    }

    // Where two edges leave one corner (regions touching diagonally), turning left keeps to the same region.
    auto next = [&](const Edge& edge) {
        const std::array<int, 2>& slots = outgoing[static_cast<size_t>(edge.to)];
        for (int turn : {1, 0, kDirections - 1}) {
            const int wanted = (edge.direction + turn) % kDirections;
            for (int slot : slots) {
                if (slot >= 0 && edges[static_cast<size_t>(slot)].direction == wanted) return slot;
            }
        }
        return -1;  // unreachable: every boundary corner has a way on
    };

    std::vector<std::vector<Vector2>> loops;
    std::vector<uint8_t> used(edges.size(), 0);
    for (size_t start = 0; start < edges.size(); ++start) {
        if (used[start] != 0) continue;
        std::vector<int> loop;
        for (int e = static_cast<int>(start); e >= 0 && used[static_cast<size_t>(e)] == 0;
             e = next(edges[static_cast<size_t>(e)])) {
            used[static_cast<size_t>(e)] = 1;
            loop.push_back(e);
        }
        // A corner only where the direction changes, so straight runs of cells become single edges.
        std::vector<Vector2> corners;
        for (size_t i = 0; i < loop.size(); ++i) {
            const Edge& edge = edges[static_cast<size_t>(loop[i])];
            const Edge& before = edges[static_cast<size_t>(loop[(i + loop.size() - 1) % loop.size()])];
            if (edge.direction == before.direction) continue;
            const int column = edge.from % stride;
            const int row = edge.from / stride;
            corners.push_back({static_cast<float>(column), static_cast<float>(row)});
        }
        loops.push_back(std::move(corners));
    }
    return loops;
}

}  // namespace leapling
