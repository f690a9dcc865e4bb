#include "engine/content/TiledMapLoader.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TileLayer.h"
#include "engine/content/Tileset.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/CameraBounds.h"

#include "support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace leapling {
namespace {

using test::Probe;
using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const std::filesystem::path kContent = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "content";
const std::filesystem::path kBroken = kContent / "broken";

// Shares the field name "count" with Probe, so a plain "count" property is ambiguous on an object with both.
class Counter : public Component {
public:
    int count = 0;
    static void Reflect(TypeBuilder<Counter>& type) { type.Field("count", &Counter::count); }
};

std::unique_ptr<Engine> MakeLevelEngine() {
    auto engine = test::MakeEngine();
    engine->GetTypes().Register<Counter>("Counter");
    return engine;
}

SceneObject* Child(SceneObject* object, std::string_view path) {
    if (object == nullptr) return nullptr;
    Transform* found = object->GetTransform().Find(path);
    return found != nullptr ? &found->Owner() : nullptr;
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Level.tmj: a 10 x 6 map of 16 px tiles (one world unit each) with an embedded and an external tileset, two
// tile layers (one inside an offset group), and prefab instances of Crate and Gem from the map's own folder.
class LevelTest : public ::testing::Test {
protected:
    LevelTest() { engine->GetScenes().LoadNow((kContent / "Level.tmj").string()); }

    SceneObject* Find(std::string_view name) const { return engine->GetWorld().FindObject(name, true); }
    Probe* ProbeOf(std::string_view name, std::string_view childPath = "") const {
        SceneObject* object = childPath.empty() ? Find(name) : Child(Find(name), childPath);
        return object != nullptr ? object->GetComponent<Probe>() : nullptr;
    }
    TileLayer& Layer(std::string_view name) const { return *Find(name)->GetComponent<TileLayer>(); }

    std::unique_ptr<Engine> engine = MakeLevelEngine();
};

TEST_F(LevelTest, ObjectPropertiesOverrideThePrefabFieldsOfEveryKind) {
    Probe* hero = ProbeOf("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->count, 7);       // plain field name
    EXPECT_EQ(hero->label, "hero");  // "Probe.label"
    EXPECT_FLOAT_EQ(hero->speed, 0.25f);
    EXPECT_TRUE(hero->flag);
    const Color tint{1.0f, 0.0f, 0.0f, 128.0f / 255.0f};  // "#80ff0000" is alpha first
    EXPECT_EQ(hero->tint, tint);
    EXPECT_THAT(hero->numbers, ElementsAre(3, 5));  // "numbers[0]", "numbers[1]"
    // Fields the map leaves alone keep the prefab's values, its internal references included.
    EXPECT_EQ(hero->offset, Vector2(0.5f, -0.5f));
    EXPECT_EQ(hero->point, Vector3(1, 2, 3));
    ASSERT_NE(Child(Find("Hero"), "Lid"), nullptr);
    EXPECT_EQ(hero->recorder.Get(), Child(Find("Hero"), "Lid")->GetComponent<test::Recorder>());

    // Behind a child path the map overrides the nested Gem instance, over the Crate prefab's own overrides.
    Probe* jewel = ProbeOf("Hero", "Jewel");
    ASSERT_NE(jewel, nullptr);
    EXPECT_EQ(jewel->label, "deep");
    EXPECT_FLOAT_EQ(jewel->speed, 4.0f);
    Probe* shine = ProbeOf("Hero", "Jewel/Shine");
    ASSERT_NE(shine, nullptr);
    EXPECT_TRUE(shine->IsEnabled());  // switched off in Gem.json, on again by "Jewel/Shine/Probe.enabled"
    EXPECT_EQ(shine->count, 9);
    EXPECT_FALSE(ProbeOf("Spinner", "Shine")->IsEnabled());
}

TEST_F(LevelTest, ObjectPropertiesReferToMapObjectsByIdAndPrefabReferencesStayInTheirInstance) {
    Probe* hero = ProbeOf("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->target.Get(), Find("Sign"));
    ASSERT_EQ(hero->items.size(), 2u);
    EXPECT_EQ(hero->items[0].Get(), Find("Spinner"));
    EXPECT_EQ(hero->items[1].Get(), Find("Sign"));
    // Object id 0 is Tiled's empty reference: it clears the prefab's own reference.
    EXPECT_EQ(ProbeOf("Sleeper")->target.Get(), nullptr);

    // Every Gem's internal references point into that Gem, not into the first one made.
    for (const char* gem : {"Spinner", "Coin", "Tile", "Gem"}) {
        SCOPED_TRACE(gem);
        Probe* probe = ProbeOf(gem);
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->target.Get(), Child(Find(gem), "Shine"));
        ASSERT_EQ(probe->items.size(), 2u);
        EXPECT_EQ(probe->items[0].Get(), Find(gem));  // {"ref": "."}
        EXPECT_EQ(probe->items[1].Get(), nullptr);
    }
}

TEST_F(LevelTest, NamesTagsLayersAndActivityComeFromTheMapOverThePrefab) {
    struct Case {
        const char* name;
        const char* tag;
        int layer;
        bool active;
    };
    const Case cases[] = {
        {"Hero", "Player", 2, true},   // Crate.json says Coin and Ground; the map's properties win
        {"Sign", "Death", 0, true},    // a plain object without a class
        {"Spinner", "Coin", 0, true},  // the prefab's tag stays when the map sets none
        {"Sleeper", "Coin", 0, false},   {"Gem", "Coin", 0, true},  // an unnamed object keeps its prefab's name
        {"Coin", "Coin", 0, true},                                  // named by "class" instead of "type"
        {"Ground", "Untagged", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* object = Find(c.name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->Tag(), c.tag);
        EXPECT_EQ(object->Layer(), c.layer);
        EXPECT_EQ(object->IsActiveSelf(), c.active);
    }
    EXPECT_TRUE(Find("Sign")->Components().empty());
    EXPECT_EQ(Child(Find("Hero"), "Lid")->Tag(), "Untagged");

    const std::vector<std::string> calls = test::Calls(*engine);
    EXPECT_THAT(calls, Contains("Spinner.OnCreate"));
    EXPECT_THAT(calls, Not(Contains("Sleeper.OnCreate")));
}

TEST_F(LevelTest, ObjectsArePlacedInWorldUnitsWithYUp) {
    struct Case {
        const char* name;
        Vector3 position;
        float zAngle;
    };
    const Case cases[] = {
        {"Hero", {2.0f, 2.5f}, 0.0f},       // rectangle (16, 48) 32 x 16: its centre
        {"Sign", {7.5f, 3.5f}, 0.0f},       // point (120, 40)
        {"Spinner", {5.5f, 1.0f}, 270.0f},  // rectangle (96, 64) 32 x 16 turned 90 degrees clockwise about (96, 64)
        {"Gem", {0.5f, 0.5f}, 0.0f},
        // In the Pickups layer (offset 4, 2) of the Front group (offset 8, -16).
        {"Coin", {1.75f, 5.875f}, 0.0f},  // point (16, 16)
        {"Tile", {3.25f, 5.375f}, 0.0f},  // tile object (32, 32) 16 x 16, hanging from its bottom-left corner
        // Tile layers sit at the bottom-left corner of their grid.
        {"Ground", {0.0f, 0.0f}, 0.0f},
        {"Decor", {0.5f, 1.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* object = Find(c.name);
        ASSERT_NE(object, nullptr);
        ExpectNear(object->GetTransform().Position(), c.position);
        EXPECT_NEAR(object->GetTransform().EulerAngles().z, c.zAngle, 1e-3f);
    }
    // Children keep their prefab offsets under the placed root.
    ExpectNear(Child(Find("Hero"), "Lid")->GetTransform().Position(), {2.0f, 3.0f});
    ExpectNear(Child(Find("Spinner"), "Shine")->GetTransform().Position(), {5.75f, 1.0f});
}

TEST_F(LevelTest, TileLayersKeepTheRawTileIdsAndFindTheirTilesets) {
    const TileLayer& ground = Layer("Ground");
    EXPECT_EQ(ground.Width(), 10);
    EXPECT_EQ(ground.Height(), 6);
    EXPECT_EQ(ground.TileSize(), Vector2(1, 1));
    EXPECT_TRUE(ground.collides);
    EXPECT_EQ(ground.sortingOrder, -2);

    struct Case {
        int column;
        int row;
        uint32_t gid;
        const char* tileset;  // nullptr: an empty cell
        int localId;
    };
    const Case cases[] = {
        {0, 5, 1, "terrain", 0},
        {3, 5, 4, "terrain", 3},
        {7, 1, 5, "props", 0},  // the external tileset starts at 5
        {9, 1, 7, "props", 2},
        {3, 4, 0x80000002u, "terrain", 1},  // flipped horizontally
        {6, 4, 0x40000006u, "props", 1},    // flipped vertically
        {8, 5, 0x20000001u, "terrain", 0},  // flipped diagonally
        {0, 0, 0, nullptr, 0},
        {-1, 5, 0, nullptr, 0},  // outside the layer
        {10, 5, 0, nullptr, 0},
        {0, 6, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ", row " << c.row);
        const uint32_t gid = ground.GidAt(c.column, c.row);
        EXPECT_EQ(gid, c.gid);
        const TileLayer::TilesetRef* ref = ground.TilesetOf(gid);
        if (c.tileset == nullptr) {
            EXPECT_EQ(ref, nullptr);
            continue;
        }
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->tileset->name, c.tileset);
        EXPECT_EQ(static_cast<int>((gid & ~TileLayer::kFlipFlags) - ref->firstGid), c.localId);
    }

    ASSERT_EQ(ground.Tilesets().size(), 2u);
    const Tileset& terrain = *ground.Tilesets()[0].tileset;
    const Tileset& props = *ground.Tilesets()[1].tileset;
    EXPECT_EQ(terrain.file, kContent / "Level.tmj");  // embedded
    EXPECT_EQ(terrain.image, kContent / "terrain.png");
    EXPECT_EQ(props.file, kContent / "Props.tsj");
    EXPECT_EQ(props.image, kContent / "props.png");
    EXPECT_EQ(props.columns, 3);
    // Set-wide "collides" with a per-tile exception, and the other way round.
    EXPECT_TRUE(terrain.TileCollides(0));
    EXPECT_FALSE(terrain.TileCollides(3));
    EXPECT_FALSE(props.TileCollides(0));
    EXPECT_TRUE(props.TileCollides(2));

    const TileLayer& decor = Layer("Decor");
    EXPECT_EQ(decor.GidAt(4, 2), 7u);
    EXPECT_FALSE(decor.collides);
    EXPECT_EQ(decor.Tilesets()[1].tileset, ground.Tilesets()[1].tileset);  // one external tileset, read once
}

// Each broken file must fail with a ContentError that starts with the file and names the object and the field
// where there is one, without a single call reaching the objects made before the failure, and without leaving
// anything behind that changes the next load: the same input fails the same way again, and the good level
// loads in full after it.
TEST(TiledMapLoaderVolumeTest, RectanglesSizeTheTriggerBoxOfTheirPrefabOnly) {
    auto engine = MakeLevelEngine();
    engine->GetScenes().LoadNow((kContent / "Volumes.tmj").string());
    const struct {
        const char* name;
        Vector2 size;
    } cases[] = {
        {"Drawn", {6, 3}},     // a 96 x 48 px rectangle
        {"Sized", {2, 0.5f}},  // its own property wins
        {"Solid", {1, 1}},     // a solid box keeps the prefab's size
        {"Dot", {1, 1}},       // a point has no size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* object = engine->GetWorld().FindObject(c.name, true);
        ASSERT_NE(object, nullptr);
        const BoxCollider2D* box = object->GetComponent<BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(box->size.x, c.size.x);
        EXPECT_FLOAT_EQ(box->size.y, c.size.y);
    }
}

// A drawn rectangle sizes camera bounds too; the map property takes the extent of every tile layer, offsets and
// groups included.
TEST(TiledMapLoaderVolumeTest, CameraBoundsComeFromARectangleOrFromTheTileLayers) {
    auto engine = MakeLevelEngine();
    engine->GetScenes().LoadNow((kContent / "Volumes.tmj").string());
    const SceneObject* drawn = engine->GetWorld().FindObject("View");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->GetComponent<CameraBounds>()->size, (Vector2{6, 3}));
    EXPECT_EQ(CameraBounds::Of(engine->GetWorld()), drawn->GetComponent<CameraBounds>());

    engine->GetScenes().LoadNow((kContent / "Bounds.tmj").string());
    const CameraBounds* fromTiles = CameraBounds::Of(engine->GetWorld());
    ASSERT_NE(fromTiles, nullptr);
    EXPECT_EQ(fromTiles->GetObject().Name(), "CameraBounds");
    EXPECT_EQ(fromTiles->Min(), (Vector2{-2, 0}));
    EXPECT_EQ(fromTiles->Max(), (Vector2{10, 7}));

    engine->GetScenes().LoadNow((kContent / "Level.tmj").string());
    EXPECT_EQ(CameraBounds::Of(engine->GetWorld()), nullptr) << "a map without either leaves its cameras free";
}

TEST(TiledMapLoaderErrorTest, BrokenContentIsReportedWithFileObjectAndField) {
    struct Case {
        const char* file;  // a map, or a prefab fetched by name from the broken folder
        const char* object;
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {"Malformed.tmj", "", "", "malformed JSON"},
        {"HugeNumber.json", "", "", "malformed JSON: number overflow parsing '1e400'"},
        {"UnknownClass.tmj", "object 'Ghost' #1", "", "unknown prefab 'Nothing'"},
        {"UnknownField.tmj", "object 'Box' #1", "field 'Probe.colour'", "unknown field"},
        {"WrongType.tmj", "object 'Box' #1", "field 'count'", "expected a whole number, got string \"seven\""},
        {"DanglingId.tmj", "object 'Box' #1", "field 'target'", "object id 42, which is not in the map"},
        {"DanglingRef.json", "object DanglingRef", "field 'Probe.target'", "no object at path 'Missing'"},
        {"NotABool.json", "object NotABool/Arm", "field 'Probe.enabled'", "expected true or false, got string \"yes\""},
        {"MissingTileset.tmj", "object tileset 'Nowhere.tsj'", "", "Nowhere.tsj: file not found"},
        {"XmlTileset.tmj", "object tileset 'Tiles.tsx'", "", "XML tilesets are not supported"},
        {"Infinite.tmj", "object map", "", "infinite maps are not supported"},
        {"UnknownMapProperty.tmj", "object map", "", "unknown map property 'cameraZoom'"},
        {"BoundsNotABool.tmj", "object map property 'cameraBounds'", "", "must be a bool property"},
        {"BoundsWithoutTiles.tmj", "object map property 'cameraBounds'", "", "the map has no tile layer"},
        {"Compressed.tmj", "object layer 'Ground'", "", "compressed tile data is not supported"},
        {"StrayTile.tmj", "object layer 'Ground'", "", "tile id 9 at column 2, row 1 belongs to no tileset"},
        {"SelfNested.json", "object SelfNested/Inner/Again", "field 'prefab'", "the prefab contains itself"},
        {"UnknownKey.json", "object UnknownKey/Arm", "field 'colour'", "unknown key"},
        {"StateField.tmj", "object 'Box' #1", "field 'Probe.bumps'", "is set by the game, not by content"},
        {"StateField.json", "object StateField", "field 'Probe.bumps'", "is set by the game, not by content"},
        {"Ambiguous.tmj", "object 'Both' #1", "field 'count'", "both Probe and Counter have this field"},
        // Numbers the physics would abort on.
        {"HugeRotation.tmj", "object 'Spinner' #1", "field 'rotation'", "must be an angle within the range of a float"},
        {"HugeCollider.tmj", "object 'Wall' #1", "field 'BoxCollider2D.size'",
         "must be numbers from -1e+06 to 1e+06, got (1e+20, 1)"},
        {"HugeBody.json", "object HugeBody", "field 'Rigidbody2D.mass'", "must be a number from 0 to 1e+06, got 1e+30"},
        {"HugeScale.json", "object HugeScale/Arm", "field 'scale'", "must be a number from -10000 to 10000, got inf"},
    };

    auto engine = MakeLevelEngine();
    const std::string level = (kContent / "Level.tmj").string();
    engine->GetScenes().LoadNow(level);
    const size_t levelObjects = engine->GetWorld().ObjectCount();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path file = kBroken / c.file;
        const bool isMap = file.extension() == ".tmj";
        auto load = [&] {
            if (isMap) {
                engine->GetScenes().LoadNow(file.string());
            } else {
                engine->GetContent().SetSceneFolder(kBroken);
                engine->GetContent().GetPrefab(file.stem().string());
            }
        };
        std::string firstMessage;
        for (int attempt = 0; attempt < 2; ++attempt) {
            test::ClearEvents(*engine);
            try {
                load();
                ADD_FAILURE() << "loaded without an error";
            } catch (const ContentError& error) {
                const std::string message = error.what();
                EXPECT_THAT(message, StartsWith(file.generic_string() + ": "));
                EXPECT_THAT(message, HasSubstr(c.object));
                EXPECT_THAT(message, HasSubstr(c.field));
                EXPECT_THAT(message, HasSubstr(c.problem));
                if (attempt == 0) firstMessage = message;
                EXPECT_EQ(message, firstMessage);
            }
            // Only the old scene's objects hear anything: they go when a map load begins.
            EXPECT_THAT(test::Calls(*engine), Each(AnyOf(EndsWith(".OnDisable"), EndsWith(".OnDestroy"))));
            // A failed map leaves an empty scene; a failed prefab leaves the scene it was asked for in.
            EXPECT_EQ(engine->GetWorld().ObjectCount(), isMap ? 0u : levelObjects);
        }

        engine->GetScenes().LoadNow(level);
        engine->RunFrame(1.0 / 60.0);
        EXPECT_EQ(engine->GetWorld().ObjectCount(), levelObjects);
        EXPECT_THAT(test::Calls(*engine), Contains("Spinner.OnFrame"));
        ASSERT_NE(engine->GetWorld().FindObject("Hero"), nullptr);
        EXPECT_EQ(engine->GetWorld().FindObject("Hero")->GetComponent<Probe>()->count, 7);
    }
}

}  // namespace
}  // namespace leapling
