/*
 * Saves edited copies of a level and its prefab while the game runs, and checks what
 * LiveReload::Poll does with them. Start loads the map, attaches the reloader and moves the hero
 * off its starting place, so that a hero kept across a reload can be told from one that was
 * spawned again. The tests then save a file, poll once and look at the world. A good edit shows at
 * once with the hero kept, an edit that cannot load leaves the running scene and sets Error, and
 * one that loads but fails the scene check sets Notice.
 */
#include "engine/content/LiveReload.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include "shell/GameTypes.h"
#include "support/GameTestEngine.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace leapling {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

const std::filesystem::path kAssets = LEAPLING_SOURCE_ASSETS;
const std::filesystem::path kFixtures = LEAPLING_TEST_FIXTURES;

// Saves like an editor does, and makes sure the save is seen even where file times are coarse.
void Save(const std::filesystem::path& file, const std::string& text) {
    // With an error code, a file that does not exist yet is no exception: it is simply written,
    // and its time is left alone.
    std::error_code error;
    const auto before = std::filesystem::last_write_time(file, error);
    // The stream is a temporary, closed at the end of this statement. It has to be closed before
    // the time is set, since a later flush would stamp the file anew.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    // Counts from the file's previous time and not from now, so two saves within one tick of the
    // clock still end up two seconds apart.
    if (!error) std::filesystem::last_write_time(file, before + std::chrono::seconds(2));
}

// Changes the first match only. A missing match fails the test but returns the text unchanged, so
// a fixture that has moved on is reported here and not only as a puzzling result later.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

SceneObject* FindTagged(Engine& engine, const std::string& tag) {
    for (SceneObject* object : engine.GetWorld().RootObjects()) {
        if (object->CompareTag(tag)) return object;
    }
    return nullptr;
}

// World positions in units of 16 px: 240 px gives 15 and 200 px gives 12.5. Both are exact as
// floats, so the tests can look for them with Contains and no tolerance.
std::vector<float> CoinXs(Engine& engine) {
    std::vector<float> xs;
    for (SceneObject* object : engine.GetWorld().RootObjects()) {
        if (object->CompareTag("Coin")) xs.push_back(object->GetTransform().Position().x);
    }
    return xs;
}

// The flow fixture's level, copied into a temporary folder a designer edits: a hero, a spike and a row of coins,
// the first coin at x = 240 px (15 units).
class LiveReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        map_ = test::ReadFile(kFixtures / "flow/Level1.tmj");
        // The fixture names its tileset relative to its own folder, which would lead nowhere from
        // the temporary one. The generic form keeps forward slashes, as a backslash would start an
        // escape in JSON.
        map_ = Replaced(map_, "../../../assets/sprites/tiles/grassland.tsj",
                        (kAssets / "sprites/tiles/grassland.tsj").generic_string());
        mapFile_ = folder_ / "Level1.tmj";
        std::ofstream(mapFile_, std::ios::binary) << map_;
    }

    // Starts the copied level and sets the hero running at a place of its own.
    void Start() {
        // Reads the file as it stands now, so a test that needs a different level must write it
        // before calling Start.
        engine_->GetScenes().LoadNow(mapFile_.string());
        test::RunFrames(*engine_, 2);
        reload_.emplace(*engine_, "Player");
        hero_ = FindTagged(*engine_, "Player");
        ASSERT_NE(hero_, nullptr);
        auto* body = hero_->GetComponent<Rigidbody2D>();
        // Well away from the level's start at x = 4, so a hero put back there would be noticed.
        body->SetPosition({7.0f, body->Position().y});
        test::RunFrames(*engine_, 1);
        // Set after the last frame, and both values are noted with no frame following.
        // ExpectHeroKept therefore has to be called before more frames run, or the moving hero has
        // left the noted place.
        body->SetVelocity({3.0f, body->Velocity().y});
        heroPosition_ = hero_->GetTransform().Position();
        heroVelocity_ = body->Velocity();
    }

    void ExpectHeroKept() {
        // Looked up again by tag, because a reload that succeeds may have put a new object in the
        // place of hero_.
        SceneObject* hero = FindTagged(*engine_, "Player");
        ASSERT_NE(hero, nullptr);
        EXPECT_NEAR(hero->GetTransform().Position().x, heroPosition_.x, 1e-4);
        EXPECT_NEAR(hero->GetTransform().Position().y, heroPosition_.y, 1e-4);
        EXPECT_NEAR(hero->GetComponent<Rigidbody2D>()->Velocity().x, heroVelocity_.x, 1e-4);
        EXPECT_NEAR(hero->GetComponent<Rigidbody2D>()->Velocity().y, heroVelocity_.y, 1e-4);
    }

    std::vector<std::string> Logged() {
        std::vector<std::string> lines;
        for (const GameEvent& event : test::EventsOfType(*engine_, "log")) lines.push_back(event.name);
        return lines;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // reloader goes before the engine it was given, and the engine before the folder its map came
    // from.
    test::TempFolder folder_{"reload"};
    std::unique_ptr<Engine> engine_ = test::MakeGameEngine();
    std::string map_;
    std::filesystem::path mapFile_;
    std::optional<LiveReload> reload_;
    SceneObject* hero_ = nullptr;
    Vector3 heroPosition_;
    Vector2 heroVelocity_;
};

TEST_F(LiveReloadTest, WatchesTheMapItsTilesetPrefabsAndAnimators) {
    Start();
    const std::vector<std::filesystem::path> watched = reload_->WatchedFiles();
    EXPECT_THAT(watched, Contains(mapFile_));
    // Paths compare by their spelling, not by the file they lead to, so the tileset is expected in
    // its normal form.
    EXPECT_THAT(watched, Contains((kAssets / "sprites/tiles/grassland.tsj").lexically_normal()));
    EXPECT_THAT(watched, Contains(kAssets / "prefabs/elements/Coin.json"));
    EXPECT_THAT(watched, Contains(kAssets / "animators/elements/Coin.json"));
    EXPECT_FALSE(reload_->Poll()) << "nothing was saved";
}

TEST_F(LiveReloadTest, AMovedCoinShowsAndTheHeroStaysWhereItWas) {
    Start();
    EXPECT_THAT(CoinXs(*engine_), Contains(15.0f));
    Save(mapFile_, Replaced(map_, R"("x": 240,)", R"("x": 200,)"));

    EXPECT_TRUE(reload_->Poll());
    EXPECT_EQ(reload_->Error(), "");
    EXPECT_THAT(CoinXs(*engine_), Contains(12.5f));
    EXPECT_THAT(CoinXs(*engine_), ::testing::Not(Contains(15.0f)));
    ExpectHeroKept();
    test::RunFrames(*engine_, 10);
    // The hero was at x = 7, so a distance of 1 leaves room for ten frames of running but not for
    // the start.
    EXPECT_NEAR(FindTagged(*engine_, "Player")->GetTransform().Position().x, heroPosition_.x, 1.0)
        << "not back at the start (x = 4)";
}

// A save that loads but leaves the level short of a coin its catalogue row counts: the game's check says so in the
// window's notice until the coin is back.
TEST_F(LiveReloadTest, AnEditThatLoadsButBreaksTheLevelShowsItsProblemsUntilMended) {
    Start();
    // Replaces the reloader made in Start by one that also runs the game's scene check.
    reload_.emplace(*engine_, "Player", MakeGameHooks().checkScene);
    EXPECT_FALSE(reload_->Poll());
    EXPECT_EQ(reload_->Notice(), "") << "the fixture level is sound";

    // Only the first of the 20 coins loses its prefab, which leaves the 19 the notice speaks of.
    // Error stays empty, since the map itself loads.
    Save(mapFile_, Replaced(map_, R"("type": "elements/Coin")", R"("type": "")"));
    EXPECT_TRUE(reload_->Poll());
    EXPECT_EQ(reload_->Error(), "");
    EXPECT_EQ(reload_->Notice(), "Level1: 1 problem: 19 coins, where the level's catalogue row says 20");
    EXPECT_THAT(Logged(), Contains(HasSubstr("live reload: Level1: 1 problem: 19 coins")));

    Save(mapFile_, map_);
    EXPECT_TRUE(reload_->Poll());
    EXPECT_EQ(reload_->Notice(), "");
}

TEST_F(LiveReloadTest, ABrokenEditKeepsTheRunningSceneAndSaysWhy) {
    struct Case {
        const char* what;
        std::string text, error;
    };
    // The two cases fail at different stages: half a file is not valid JSON, while the misspelt
    // prefab is valid JSON that names something unknown.
    const std::vector<Case> cases = {
        {"a save cut short", map_.substr(0, map_.size() / 2), "Level1.tmj"},
        {"an unknown prefab", Replaced(map_, R"("type": "elements/Goal")", R"("type": "elements/Gaol")"),
         "elements/Gaol"},
    };
    Start();
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.what);
        Save(mapFile_, broken.text);

        EXPECT_FALSE(reload_->Poll());
        EXPECT_THAT(reload_->Error(), HasSubstr("the running scene is kept"));
        EXPECT_THAT(reload_->Error(), HasSubstr(broken.error));
        EXPECT_THAT(Logged(), Contains(reload_->Error()));
        // Comparing with the old pointer is right here, as a failed reload must not rebuild the
        // scene.
        EXPECT_EQ(FindTagged(*engine_, "Player"), hero_) << "the same scene runs on";
        EXPECT_THAT(CoinXs(*engine_), Contains(15.0f));
        test::RunFrames(*engine_, 5);
        EXPECT_FALSE(reload_->Poll()) << "an unsaved file is not read again";
    }
    // Mended, it loads, and the message goes.
    Save(mapFile_, map_);
    EXPECT_TRUE(reload_->Poll());
    EXPECT_EQ(reload_->Error(), "");
}

TEST_F(LiveReloadTest, APrefabEditIsPickedUpAndABrokenOneKeepsTheOld) {
    // The level brings its own coin, as a designer trying one out would.
    const std::filesystem::path coinFile = folder_ / "TryCoin.json";
    const std::string coin = test::ReadFile(kAssets / "prefabs/elements/Coin.json");
    std::ofstream(coinFile, std::ios::binary) << coin;
    // Replaces the 13 characters of "elements/Coin" throughout. The search goes on from the same
    // position, and it ends because "TryCoin" does not contain the text looked for.
    for (size_t at = map_.find("elements/Coin"); at != std::string::npos; at = map_.find("elements/Coin", at)) {
        map_.replace(at, 13, "TryCoin");
    }
    std::ofstream(mapFile_, std::ios::binary | std::ios::trunc) << map_;
    Start();
    // Searches the world on each call, so it sees the coins made by the latest reload. With no
    // coin it gives -1, which no check expects.
    const auto coinRadius = [&] {
        for (SceneObject* object : engine_->GetWorld().RootObjects()) {
            if (object->CompareTag("Coin")) return object->GetComponent<CircleCollider2D>()->radius;
        }
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(coinRadius(), 0.35f);

    Save(coinFile, Replaced(coin, R"("radius": 0.35)", R"("radius": 0.6)"));
    EXPECT_TRUE(reload_->Poll());
    EXPECT_FLOAT_EQ(coinRadius(), 0.6f);
    ExpectHeroKept();

    // Starts from the original text again, where the radius is 0.35, and not from the 0.6 saved
    // above. The radius must then stay at 0.6, the last value that loaded.
    Save(coinFile, Replaced(coin, R"("radius": 0.35)", R"("radius": "big")"));
    EXPECT_FALSE(reload_->Poll());
    EXPECT_THAT(reload_->Error(), HasSubstr("TryCoin.json"));
    EXPECT_FLOAT_EQ(coinRadius(), 0.6f);
    // What the running scene spawns from now on is still the coin that loaded.
    const Prefab& kept = engine_->GetContent().GetPrefab("TryCoin");
    SceneObject& spawned = *engine_->Instantiate(kept, {0.0f, 0.0f, 0.0f}, {});
    EXPECT_FLOAT_EQ(spawned.GetComponent<CircleCollider2D>()->radius, 0.6f);
}

}  // namespace
}  // namespace leapling
