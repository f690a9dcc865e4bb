/*
 * Checks how a grid of tiles becomes collision outlines and how bodies and rays meet them. The
 * first test calls TraceTileOutlines directly on text grids and compares corner counts and signed
 * areas. The others put a TileLayer and a TilemapCollider2D on one object, where the layer's flag
 * or the tileset decides which cells are solid. Two of them build the same ground from single
 * boxes, once to show the seams that outlines avoid and once as a reference for rays. Changes to a
 * layer take effect after Rebuild and a step.
 */
#include "engine/content/TileLayer.h"
#include "engine/content/Tileset.h"
#include "engine/physics/PhysicsProbe.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TileOutlines.h"
#include "engine/physics/TilemapCollider2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace leapling {
namespace {

using test::AddBox;
using test::StepPhysics;

// A grid drawn as text, top row first, '#' solid; returned bottom-up as TraceTileOutlines reads it.
std::vector<uint8_t> Grid(const std::vector<std::string>& rows) {
    std::vector<uint8_t> solid;
    // Walks the rows backwards because index 0 is the bottom left cell. The L drawn as "#..",
    // "###" becomes 1 1 1 1 0 0.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        for (char cell : *row) solid.push_back(cell == '#' ? 1 : 0);
    }
    return solid;
}

float TwiceArea(const std::vector<Vector2>& loop) {
    float area = 0.0f;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vector2 a = loop[i];
        // The modulo joins the last corner back to the first, which closes the loop.
        const Vector2 b = loop[(i + 1) % loop.size()];
        // Sums the cross products of neighbouring corners. For the unit square (0,0), (1,0),
        // (1,1), (0,1) they are 0, 1, 1 and 0, which makes 2, twice its area; walked the other way
        // round it gives -2.
        area += a.x * b.y - a.y * b.x;
    }
    return area;
}

TEST(TileOutlinesTest, EachRegionAndHoleIsOneLoopWithStraightRunsMerged) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        // Per loop: its corner count and twice its signed area (positive: counter-clockwise around solid cells).
        std::vector<std::pair<size_t, float>> loops;
    };
    // The ring's outside counts 2 * 9 = 18, and its hole runs clockwise, so it counts -2. Straight
    // runs add no corners, which is why six cells in a row still have four.
    const Case cases[] = {
        {"one cell", {"#"}, {{4, 2.0f}}},
        {"a row of cells is one box", {"######"}, {{4, 12.0f}}},
        {"an L", {"#..", "###"}, {{6, 8.0f}}},
        {"a ring: outside and hole", {"###", "#.#", "###"}, {{4, 18.0f}, {4, -2.0f}}},
        {"corner-touching cells stay apart", {".#", "#."}, {{4, 2.0f}, {4, 2.0f}}},
        {"empty", {"...", "..."}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = static_cast<int>(c.rows[0].size());
        const int height = static_cast<int>(c.rows.size());
        const std::vector<std::vector<Vector2>> loops = TraceTileOutlines(Grid(c.rows), width, height);
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // i. Loops are compared in order, so the ring's outside has to come before its hole.
        ASSERT_EQ(loops.size(), c.loops.size());
        for (size_t i = 0; i < loops.size(); ++i) {
            EXPECT_EQ(loops[i].size(), c.loops[i].first) << "loop " << i;
            EXPECT_FLOAT_EQ(TwiceArea(loops[i]), c.loops[i].second) << "loop " << i;
        }
    }
}

// A layer object at the origin whose cells, drawn top row first, are tile 1 ('#'), tile 2 ('o') or empty.
SceneObject& AddTiles(Engine& engine, const std::vector<std::string>& rows, bool layerCollides,
                      std::shared_ptr<const Tileset> tileset = nullptr) {
    SceneObject& object = engine.GetWorld().CreateObject("Tiles");
    auto& layer = object.AddComponent<TileLayer>();
    layer.collides = layerCollides;
    std::vector<uint32_t> gids;
    for (const std::string& row : rows) {
        // Cells go in as drawn, top row first, unlike in Grid, which turns the rows over.
        for (char cell : row) gids.push_back(cell == '#' ? 1u : cell == 'o' ? 2u : 0u);
    }
    std::vector<TileLayer::TilesetRef> tilesets;
    // The 1 is the tileset's first number in the layer, so cell value 1 is the tileset's tile 0
    // and value 2 its tile 1.
    if (tileset) tilesets.push_back({1, tileset});
    layer.SetTiles(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {1, 1}, gids, tilesets);
    object.AddComponent<TilemapCollider2D>();
    return object;
}

// Pushes a frictionless box along ground whose top is at y = 1, from x = 2 towards x = 75 at 6 units/s; the
// slowest speed it had on the way.
float SlowestSlide(Engine& engine) {
    SceneObject& crate = AddBox(engine, "Crate", test::Box().At(2.0f, 1.5f).Gravity(1.0f));
    // Without friction on either side a flat slide loses no speed, so any loss comes from hitting
    // an edge. With rotation frozen too, the box cannot tip over a seam.
    crate.GetComponent<BoxCollider2D>()->friction = 0.0f;
    auto& body = *crate.GetComponent<Rigidbody2D>();
    body.freezeRotation = true;
    StepPhysics(engine, 20);  // settle onto the ground
    body.SetVelocity({6.0f, 0.0f});
    float slowest = 6.0f;
    // At 0.12 units per step the 73 units take about 610 steps. The limit of 1000 ends the loop
    // when the box gets stuck.
    for (int step = 0; step < 1000 && crate.GetTransform().Position().x < 75.0f; ++step) {
        StepPhysics(engine);
        slowest = std::min(slowest, body.Velocity().x);
        EXPECT_NEAR(crate.GetTransform().Position().y, 1.5f, 0.02f);
    }
    return slowest;
}

TEST(TilemapCollider2DTest, ABoxSlidingAlongARowOfTilesKeepsItsSpeedAcrossEverySeam) {
    auto engine = test::MakePhysicsEngine();
    AddTiles(*engine, {std::string(80, '#')}, true);
    EXPECT_NEAR(SlowestSlide(*engine), 6.0f, 1e-4f);
    EXPECT_EQ(engine->GetWorld().FindObject("Tiles")->GetComponent<TilemapCollider2D>()->OutlineCount(), 1);

    // The same row made of one box per tile catches the box on a seam: why the tiles become chains.
    auto boxes = test::MakePhysicsEngine();
    for (int i = 0; i < 80; ++i) {
        AddBox(*boxes, "Tile", test::Box().At(static_cast<float>(i) + 0.5f, 0.5f).Static())
            .GetComponent<BoxCollider2D>()
            ->friction = 0.0f;
    }
    EXPECT_LT(SlowestSlide(*boxes), 1.0f);
}

TEST(TilemapCollider2DTest, TilesCollideWhereTheLayerOrTheirTilesetSaysSo) {
    auto tileset = std::make_shared<Tileset>();
    tileset->tileCount = 2;
    // Keyed by the tile's index within the tileset, so the 0 here is the cell drawn as '#'.
    tileset->tileCollides = {{0, true}};  // tile 1 collides, tile 2 is decoration
    auto engine = test::MakePhysicsEngine();
    SceneObject& tiles = AddTiles(*engine, {"#o#", "ooo"}, false, tileset);
    PhysicsWorld& physics = engine->GetPhysics();
    auto downAt = [&](float x) {
        auto hit = physics.Raycast({x, 5}, {0, -1}, 10.0f);
        // Solid tops lie at y = 1 or higher in this scene, so -1 cannot be mistaken for a hit.
        return hit ? hit->point.y : -1.0f;
    };
    EXPECT_NEAR(downAt(0.5f), 2.0f, 1e-4f);
    EXPECT_EQ(downAt(1.5f), -1.0f);
    EXPECT_NEAR(downAt(2.5f), 2.0f, 1e-4f);

    tiles.GetComponent<TileLayer>()->collides = true;  // now every tile does, once the collider rebuilds
    // Setting the flag alone leaves the old outlines in place; the test asks for a rebuild and
    // runs a step before casting again.
    tiles.GetComponent<TilemapCollider2D>()->Rebuild();
    StepPhysics(*engine);
    EXPECT_NEAR(downAt(1.5f), 2.0f, 1e-4f);
    // With all six cells solid the layer is one rectangle, so a single outline is left.
    EXPECT_EQ(tiles.GetComponent<TilemapCollider2D>()->OutlineCount(), 1);

    // A layer of decoration alone is never hit, from above or from inside its cells, until its tiles collide.
    auto decor = test::MakePhysicsEngine();
    SceneObject& plain = AddTiles(*decor, {"ooo"}, false, tileset);
    auto hits = [&](Vector2 from) { return decor->GetPhysics().Raycast(from, {0, -1}, 10.0f).has_value(); };
    EXPECT_FALSE(hits({1.5f, 5.0f}));
    EXPECT_FALSE(hits({1.5f, 0.5f}));
    plain.GetComponent<TileLayer>()->collides = true;
    plain.GetComponent<TilemapCollider2D>()->Rebuild();
    StepPhysics(*decor);
    EXPECT_TRUE(hits({1.5f, 5.0f}));
    // The ray starts in the middle of a cell, so this hit depends on the cell counting as solid,
    // not only on its outline.
    EXPECT_TRUE(hits({1.5f, 0.5f}));
}

TEST(TilemapCollider2DTest, RaysMeetTheTilesWhereTheyMeetTheSameCellsBuiltFromBoxes) {
    const std::vector<std::string> rows = {"#..##.#", ".#...##", "###.#..", "#.#####"};
    // The layer turned, scaled unevenly and moved; the boxes sit under a parent placed the same way.
    auto place = [](Transform& transform) {
        transform.SetPosition({3.0f, -2.0f, 0.0f});
        transform.SetEulerAngles({0.0f, 0.0f, 30.0f});
        transform.SetLocalScale({2.0f, 1.5f, 1.0f});
    };
    auto tiles = test::MakePhysicsEngine();
    SceneObject& layer = AddTiles(*tiles, rows, true);
    place(layer.GetTransform());
    auto boxes = test::MakePhysicsEngine();
    SceneObject& parent = boxes->GetWorld().CreateObject("Boxes");
    place(parent.GetTransform());
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            // Empty cells get no box, so the boxes cover the same cells as the tiles.
            if (rows[row][column] != '#') continue;
            SceneObject& cell = boxes->GetWorld().CreateObject("Cell", &parent.GetTransform());
            // Rows are drawn top first but y grows upwards: of the four rows, row 0 is centred at
            // y = 3.5 and row 3 at 0.5.
            const float y = static_cast<float>(rows.size() - 1 - row) + 0.5f;
            cell.GetTransform().SetLocalPosition({static_cast<float>(column) + 0.5f, y, 0.0f});
            cell.AddComponent<BoxCollider2D>();
        }
    }

    // A fixed seed repeats the same rays on each run, so the ray number in a failure message can
    // be found again.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(-6.0f, 20.0f);
    std::uniform_real_distribution<float> y(-8.0f, 14.0f);
    std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        // The ranges reach past the turned and scaled layer on each side, so rays start both
        // outside the tiles and within them.
        const Vector2 origin{x(random), y(random)};
        const float angle = turn(random);
        const Vector2 direction{std::cos(angle), std::sin(angle)};
        auto fromTiles = tiles->GetPhysics().Raycast(origin, direction, 15.0f);
        auto fromBoxes = boxes->GetPhysics().Raycast(origin, direction, 15.0f);
        ASSERT_EQ(fromTiles.has_value(), fromBoxes.has_value()) << "ray " << i;
        // Both casts missed here, as the check above has already made sure that they agree.
        if (!fromTiles) continue;
        ++hits;
        EXPECT_NEAR(fromTiles->distance, fromBoxes->distance, 1e-3f) << "ray " << i;
        EXPECT_NEAR(fromTiles->normal.x, fromBoxes->normal.x, 1e-3f) << "ray " << i;
        EXPECT_NEAR(fromTiles->normal.y, fromBoxes->normal.y, 1e-3f) << "ray " << i;
    }
    // Guards against a test that passes because nearly all rays miss both worlds.
    EXPECT_GT(hits, 100);
}

TEST(TilemapCollider2DTest, WithoutATileLayerItSaysSo) {
    auto engine = test::MakePhysicsEngine();
    engine->GetWorld().CreateObject("Lonely").AddComponent<TilemapCollider2D>();
    // The missing layer is reported by the time of the first step, and the whole list is compared,
    // so a second line would fail.
    StepPhysics(*engine);
    EXPECT_EQ(test::PhysicsLogs(*engine),
              std::vector<std::string>{"TilemapCollider2D on 'Lonely': needs a TileLayer on the same object"});
}

}  // namespace
}  // namespace leapling
