/*
 * Drives scene loads through a small engine and checks what is left in the world afterwards.
 * LoadNow swaps scenes before it returns, while LoadScene, asked for by a component in the middle
 * of a frame, waits until that frame is over. Each test builds its own engine, loads map fixtures
 * by path or by name, and judges the outcome from the world's objects and from the call log that
 * Calls returns. The log gathers the callbacks of successive scenes in one sequence, so positions
 * and counts in it show which scene's objects ran, and when.
 */
#include "engine/content/SceneManager.h"

#include "engine/content/ContentError.h"

#include "support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace leapling {
namespace {

using test::Calls;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

const std::filesystem::path kScenes = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "scenes";

// Asks for the scene named in `next` during its first frame update and notes which scene is active in the
// late update of that frame.
class SceneSwitcher : public Component {
public:
    // A file name without folder or extension; OnFrame adds both.
    std::string next;
    static void Reflect(TypeBuilder<SceneSwitcher>& type) { type.Field("next", &SceneSwitcher::next); }
    void OnFrame() override {
        // The request comes while objects are being updated, so it uses LoadScene and not LoadNow,
        // which would replace the running scene under its own callbacks.
        if (!asked_) GetEngine().GetScenes().LoadScene((kScenes / (next + ".tmj")).string());
        asked_ = true;
    }
    void OnLateFrame() override { test::Note(*this, "late in " + GetEngine().GetScenes().ActiveSceneName()); }

private:
    // Limits each instance to one request. A switcher that arrives with a later load of its scene
    // starts at false and asks again.
    bool asked_ = false;
};

// The options go in when the engine is made, so the bootstrap names must be set first.
// SceneSwitcher has to be registered before any load, because SceneA contains one.
std::unique_ptr<Engine> MakeSceneEngine(std::vector<std::string> bootstrap = {}) {
    test::TestEngineOptions options;
    options.project.bootstrapPrefabs = std::move(bootstrap);
    auto engine = test::MakeEngine(std::move(options));
    engine->GetTypes().Register<SceneSwitcher>("SceneSwitcher");
    return engine;
}

TEST(SceneManagerTest, ALoadAskedForDuringAFrameTakesEffectAfterIt) {
    auto engine = MakeSceneEngine();
    SceneManager& scenes = engine->GetScenes();
    scenes.LoadNow((kScenes / "SceneA.tmj").string());
    EXPECT_EQ(scenes.ActiveSceneName(), "SceneA");

    // One frame covers the whole sequence: the switcher asks for SceneB in OnFrame, OnLateFrame
    // still sees SceneA, and the swap is done when RunFrame returns.
    engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(scenes.ActiveSceneName(), "SceneB");
    EXPECT_THAT(Calls(*engine), Contains("Switcher.late in SceneA"));
    EXPECT_EQ(engine->GetWorld().FindObject("Alpha"), nullptr);
    ASSERT_NE(engine->GetWorld().FindObject("Beta"), nullptr);

    const auto& events = engine->GetEvents().Events();
    std::vector<std::pair<int64_t, std::string>> loads;
    for (const GameEvent& event : events) {
        if (event.type == "scene") loads.emplace_back(event.frame, event.name);
    }
    // Both loads carry frame 0: the first came before any frame ran, and the second closes the
    // first frame while it still has that number.
    EXPECT_THAT(
        loads, ElementsAre(std::pair<int64_t, std::string>{0, "SceneA"}, std::pair<int64_t, std::string>{0, "SceneB"}));
    // The old scene's objects were destroyed before the new ones were created.
    const std::vector<std::string> calls = Calls(*engine);
    // If Alpha.OnDestroy were absent, this would be the end iterator, which is not less than any
    // position of Beta.OnCreate, so the comparison would fail as well.
    const auto destroyed = std::find(calls.begin(), calls.end(), "Alpha.OnDestroy");
    const auto created = std::find(calls.begin(), calls.end(), "Beta.OnCreate");
    EXPECT_LT(destroyed, created);
}

TEST(SceneManagerTest, BootstrapPrefabsComeWithEverySceneAndTheFirstCopyIsKept) {
    auto engine = MakeSceneEngine({"KeeperHub"});
    SceneManager& scenes = engine->GetScenes();
    scenes.LoadNow((kScenes / "SceneB.tmj").string());
    ASSERT_TRUE(test::Keeper::instance);
    test::Keeper* first = test::Keeper::instance.Get();
    // Marks this copy. A replacement would not carry the 5, so the value shows below that the
    // state survived and not just some Keeper.
    first->visits = 5;

    scenes.LoadNow((kScenes / "SceneA.tmj").string());
    engine->RunFrame(1.0 / 60.0);  // SceneA's switcher loads SceneB again after this frame
    // The second frame is the first one SceneB's objects get after the switch, which is what lets
    // Beta reach OnStart.
    engine->RunFrame(1.0 / 60.0);

    EXPECT_EQ(test::Keeper::instance.Get(), first);
    EXPECT_EQ(first->visits, 5);
    EXPECT_EQ(engine->GetWorld().FindObjectsOfType<test::Keeper>().size(), 1u);
    EXPECT_EQ(engine->GetWorld().FindObject("KeeperHub"), &first->GetObject());
    // Each later copy gave way at creation, before any frame of its own.
    const std::vector<std::string> calls = Calls(*engine);
    // Three scene loads (SceneB, SceneA, SceneB) bring the prefab three times, but just the first
    // copy claims the instance.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Keeper.claimed"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "KeeperHub.OnStart"), 1);
    EXPECT_THAT(calls, Contains("Beta.OnStart"));
}

TEST(SceneManagerTest, ObjectsKeptAcrossLoadsSurviveWithTheirChildren) {
    auto engine = MakeSceneEngine();
    engine->GetScenes().LoadNow((kScenes / "SceneB.tmj").string());
    World& world = engine->GetWorld();
    SceneObject& kept = world.CreateObject("Kept");
    SceneObject& child = world.CreateObject("KeptChild", &kept.GetTransform());
    child.KeepAcrossLoads();  // keeps the whole tree it belongs to
    // The counterpart to Kept: also made directly in the world, but with nothing to keep it
    // through the load.
    world.CreateObject("Dropped");

    // Loading the scene that is already active is still a full swap; if it were skipped, Dropped
    // would remain.
    engine->GetScenes().LoadNow((kScenes / "SceneB.tmj").string());
    EXPECT_NE(world.FindObject("Kept"), nullptr);
    EXPECT_NE(world.FindObject("KeptChild"), nullptr);
    EXPECT_EQ(world.FindObject("Dropped"), nullptr);
    EXPECT_EQ(world.FindObjectsOfType<test::Recorder>().size(), 1u);  // only the new scene's Beta
}

// Each successful load moves the folder that the next bare name is tried in, so the order of the
// loads matters here.
TEST(SceneManagerTest, ASceneNameIsLookedUpBesideTheActiveSceneFirst) {
    auto engine = MakeSceneEngine();
    SceneManager& scenes = engine->GetScenes();
    const std::filesystem::path content = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "content";
    scenes.LoadNow((content / "Level.tmj").string());
    scenes.LoadNow("Level");  // a scene reloading itself by name, from outside the scenes folder
    EXPECT_EQ(scenes.ActiveScenePath(), content / "Level.tmj");
    scenes.LoadNow("SceneB");  // not beside it: the scenes folder
    EXPECT_EQ(scenes.ActiveScenePath(), kScenes / "SceneB.tmj");
    scenes.LoadNow("SceneA");  // and from there on, beside SceneB
    EXPECT_EQ(scenes.ActiveScenePath(), kScenes / "SceneA.tmj");
}

TEST(SceneManagerTest, AFailedLoadNamesTheFileAndLeavesTheEngineUsable) {
    auto engine = MakeSceneEngine();
    try {
        engine->GetScenes().LoadNow("NoSuchScene");
        // FAIL returns from the test, so the recovery steps below run only after the expected
        // exception.
        FAIL() << "expected a ContentError";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("NoSuchScene.tmj"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("file not found"));
    }
    // A good load and a full frame after the failure show that no half-finished load blocks the
    // next one.
    engine->GetScenes().LoadNow((kScenes / "SceneB.tmj").string());
    engine->RunFrame(1.0 / 60.0);
    EXPECT_THAT(Calls(*engine), Contains("Beta.OnFrame"));
    EXPECT_THAT(Calls(*engine), Not(Contains("Alpha.OnCreate")));
}

}  // namespace
}  // namespace leapling
