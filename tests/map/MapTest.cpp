// The world map played through its scene: points opening from the saved marks, the character's paths and walk,
// entering a level, the camera and the level panel on the hub's interface.

#include "engine/content/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBounds.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "map/MapCamera.h"
#include "map/MapCharacter.h"
#include "map/MapLevelInfoManager.h"
#include "map/MapPoint.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leapling {
namespace {

using test::FixtureScene;
using test::Hub;
using test::MakeGameEngine;
using test::RunFrames;
using test::RunSeconds;
using test::RunUntilScene;
using test::StartAssetScene;
using test::StartScene;

// The name must belong to an object of the loaded scene that carries a MapPoint, since the result
// is dereferenced. ASSERT_NE cannot be used in a function that returns a value, so EXPECT_NE is
// there to put the name in the log.
MapPoint& Point(Engine& engine, const std::string& name) {
    SceneObject* object = engine.GetWorld().FindObject(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<MapPoint>();
}

// Reads the static instance anew on each call, so it follows a scene change. Call it once a scene
// with a map character is running.
MapCharacter& Character() { return *MapCharacter::instance; }

// The names of a list of points, in order.
std::vector<std::string> Names(const std::vector<Ref<MapPoint>>& points) {
    std::vector<std::string> names;
    for (const Ref<MapPoint>& point : points) names.push_back(point->GetObject().Name());
    return names;
}

// The names come in the order FindObjectsOfType gives, and the tests compare whole vectors. That
// is why Level21 stands before Level2 in the expected lists.
std::vector<std::string> OpenPoints(Engine& engine) {
    std::vector<std::string> open;
    for (MapPoint* point : engine.GetWorld().FindObjectsOfType<MapPoint>()) {
        if (point->unlocked) open.push_back(point->GetObject().Name());
    }
    return open;
}

// Looks at the object's own active flag, not at its parents, and counts an empty reference as not
// shown. EXPECT_FALSE(Shown(...)) therefore also passes when the reference is not set.
bool Shown(const Ref<SceneObject>& object) { return object && object->IsActiveSelf(); }

// Where the character's origin should rest on a point: it is drawn positionOffset away from the
// point itself.
Vector3 StandingPosition(const char* point, Engine& engine) {
    return Point(engine, point).GetTransform().Position() + Character().positionOffset;
}

// Walks until the character stands still again (or the time runs out).
void RunUntilIdle(Engine& engine, double maxSeconds = 5.0) {
    // One frame runs first so that input just given can start a walk; otherwise the loop could see
    // the idle state from before it and stop at once.
    RunFrames(engine, 1);
    // Counts 60 frames to the second, so the default 5.0 allows 300 more. Idle means the route is
    // used up and a level may be entered. Running out of time is not reported here: callers find
    // out by checking currentPoint.
    for (int frame = 0; frame < maxSeconds * 60 && !(Character().nextPoints.empty() && Character().canEnterLevel);
         ++frame) {
        RunFrames(engine, 1);
    }
}

TEST(MapPointTest, AFreshGameOpensOnlyTheFirstLevel) {
    auto engine = MakeGameEngine();
    StartAssetScene(*engine, "Map");
    // Two seconds leave time for the one-second opening delay, which must open nothing here, and
    // for the sprites to ease to their colours.
    RunSeconds(*engine, 2.0);
    EXPECT_EQ(OpenPoints(*engine), std::vector<std::string>{"Level1"});
    for (MapPoint* point : engine->GetWorld().FindObjectsOfType<MapPoint>()) {
        const std::string& name = point->GetObject().Name();
        EXPECT_EQ(point->starsCount, 0) << name;
        for (const Ref<SceneObject>& star : point->stars) EXPECT_FALSE(Shown(star)) << name;
        EXPECT_EQ(Shown(point->light), name == "Level1") << name;
        const Color expected = name == "Level1" ? point->unlockedColor : point->lockedColor;
        // The light's colour component holds unlockedColor on locked points too. There the light
        // object is inactive, and the locked state shows in the sprite's colour instead.
        EXPECT_EQ(point->light->GetComponent<Light2D>()->color, point->unlockedColor) << name << ": scene colour";
        const Color drawn = point->GetComponent<SpriteRenderer>()->color;
        EXPECT_NEAR(drawn.r, expected.r, 0.01f) << name;
        EXPECT_NEAR(drawn.b, expected.b, 0.01f) << name;
    }
    EXPECT_EQ(Character().currentPoint->GetObject().Name(), "Level1") << "no level played: the scene's start";
}

// The stars and passed fields are written to the store; the remaining ones are expectations. The
// open field stands for both unlocked and passed, which agree in these cases.
struct MarkCase {
    const char* name;
    int stars;
    int passed;
    bool open;
    bool completed;
    int starsShown;
};

TEST(MapPointTest, TheSavedMarksDecideStateStarsAndLight) {
    // The two marks are read independently. In the last row a passed mark of 2 does not count as
    // passed, so the point stays shut and dark, yet its two saved stars are still shown.
    const MarkCase cases[] = {
        {"one star", 1, 1, true, false, 1},
        {"three stars of three", 3, 1, true, true, 3},
        {"passed written as 2", 2, 2, false, false, 2},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps the marks of one from leaking into the next.
        auto engine = MakeGameEngine();
        engine->GetPrefs().SetInt("Level21 Stars", c.stars);
        engine->GetPrefs().SetInt("Level21 Passed", c.passed);
        StartAssetScene(*engine, "Map");
        MapPoint& point = Point(*engine, "Level21");
        EXPECT_EQ(point.unlocked, c.open);
        EXPECT_EQ(point.passed, c.open);
        EXPECT_EQ(point.completed, c.completed);
        int shown = 0;
        for (const Ref<SceneObject>& star : point.stars) shown += Shown(star) ? 1 : 0;
        EXPECT_EQ(shown, c.starsShown);
        EXPECT_EQ(Shown(point.light), c.open);
        if (!c.open) continue;
        // Completed outranks passed: the row with three stars is both and must use completedColor,
        // the row with one star uses passedColor.
        const Color state = c.completed ? point.completedColor : point.passedColor;
        EXPECT_EQ(point.light->GetComponent<Light2D>()->color, state);
        // The light has its colour as soon as the scene has started, while the sprite takes time
        // to reach the same one, so it is compared after three seconds and with a tolerance.
        RunSeconds(*engine, 3.0);
        const Color drawn = point.GetComponent<SpriteRenderer>()->color;
        EXPECT_NEAR(drawn.g, state.g, 0.01f) << "the sprite eases to the state's colour";
    }
}

TEST(MapPointTest, FinishingALevelOpensExactlyItsNeighboursOnTheNextLoad) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "graph/Level21");  // LEVEL 2
    // Finishing goes through the hub as in play, so the marks and the level last played are
    // written by the game rather than by the test.
    Hub().FinishLevel();
    Hub().CallFadeOut();
    ASSERT_GE(RunUntilScene(*engine, "Map"), 0);
    EXPECT_EQ(Character().currentPoint->GetObject().Name(), "Level21") << "the level just played";
    EXPECT_EQ(OpenPoints(*engine), (std::vector<std::string>{"Level1", "Level21"}));

    // The two runs bracket the one-second delay: at 0.9 s the neighbour must still be shut, at 1.1
    // s it must be open. Changing the delay means changing both numbers.
    RunSeconds(*engine, 0.9);
    EXPECT_FALSE(Point(*engine, "Level2").unlocked) << "a second after the map shows";
    RunSeconds(*engine, 0.2);
    EXPECT_EQ(OpenPoints(*engine), (std::vector<std::string>{"Level1", "Level21", "Level2"}));
    EXPECT_TRUE(Shown(Point(*engine, "Level2").light));
}

TEST(MapPointTest, WhileTheGameStandsStillTheOpeningAndTheColoursWait) {
    auto engine = MakeGameEngine();
    // Level1 passed with Level21 unmarked leaves one opening pending when the map loads.
    engine->GetPrefs().SetInt("Level1 Passed", 1);
    StartAssetScene(*engine, "Map");
    MapPoint& next = Point(*engine, "Level21");
    Hub().SetTimeScale(0.0f);
    // Two seconds of frames would be twice the opening delay if it ran on unscaled time.
    RunSeconds(*engine, 2.0);
    EXPECT_FALSE(next.unlocked);
    Hub().SetTimeScale(1.0f);
    // The delay starts counting from here, so 1.1 s takes it just past its one second.
    RunSeconds(*engine, 1.1);
    ASSERT_TRUE(next.unlocked);

    SpriteRenderer& sprite = *next.GetComponent<SpriteRenderer>();
    // The game is frozen soon after the opening, while the sprite is still on its way to
    // unlockedColor. Waiting longer before this line would let the easing finish, and the check
    // would pass without proving anything.
    Hub().SetTimeScale(0.0f);
    // Held by value, so the comparison is with the colour at the moment of freezing, and it is
    // exact: not even a small step is allowed.
    const Color easing = sprite.color;
    RunSeconds(*engine, 1.0);
    EXPECT_EQ(sprite.color, easing);
    Hub().SetTimeScale(1.0f);
    RunSeconds(*engine, 3.0);
    EXPECT_NEAR(sprite.color.r, next.unlockedColor.r, 0.01f);
}

// The locked points are shut after the scene has loaded. The path lists the whole route, starting
// with the point stood on.
struct PathCase {
    const char* name;
    std::vector<const char*> locked;
    const char* target;
    std::vector<std::string> path;  // empty: no path, nothing moves
};

TEST(MapCharacterTest, TheCharacterWearsTheChosenSuit) {
    auto engine = MakeGameEngine();
    engine->GetPrefs().SetString("skinName", "Skin2");
    StartAssetScene(*engine, "Map");
    // The suits are the character's direct children, told apart by object name. The loop wants the
    // chosen one active and the other three inactive, so two suits worn at once would fail.
    const std::vector<Transform*>& suits = Character().GetTransform().Children();
    ASSERT_EQ(suits.size(), 4u);
    for (const Transform* suit : suits) {
        EXPECT_EQ(suit->Owner().IsActiveSelf(), suit->Owner().Name() == "Skin2") << suit->Owner().Name();
    }
}

// The cases rest on which points the map/Map fixture has open and how they are linked. With
// Level21 shut, the way to Level2 goes round by Level20, Level27 and Level3. A tap on the point
// stood on gives a route of that one point, not an empty one, so it takes the walking branch and
// ends where it began.
TEST(MapCharacterTest, ATappedPointIsReachedAlongOpenPointsOrNotAtAll) {
    const PathCase cases[] = {
        {"straight up", {}, "Level2", {"Level1", "Level21", "Level2"}},
        {"a detour round a locked point", {"Level21"}, "Level2", {"Level1", "Level20", "Level27", "Level3", "Level2"}},
        {"behind a locked point", {}, "Level26", {}},
        {"a locked target", {}, "Level22", {}},
        {"the point stood on", {}, "Level1", {"Level1"}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = MakeGameEngine();
        StartScene(*engine, "map/Map");
        // Must come before the tap, because the route is worked out during OnPointerDown and would
        // not notice a later change.
        for (const char* name : c.locked) Point(*engine, name).unlocked = false;
        const Vector3 start = Character().GetTransform().Position();
        Point(*engine, c.target).OnPointerDown();
        // Read before a frame has run, while the route is still whole; walking uses nextPoints up.
        EXPECT_EQ(Names(Character().nextPoints), c.path);
        if (c.path.empty()) {
            // Half a second of frames gives a wrongly started walk time to show, and the position
            // is then compared exactly.
            RunFrames(*engine, 30);
            EXPECT_EQ(Character().GetTransform().Position(), start);
            EXPECT_EQ(Character().currentPoint->GetObject().Name(), "Level1");
            continue;
        }
        RunUntilIdle(*engine);
        EXPECT_EQ(Character().currentPoint->GetObject().Name(), c.target);
        // Arrival is within a small distance rather than exact, so the test allows 0.1 units
        // around the standing position.
        EXPECT_LT((Character().GetTransform().Position() - StandingPosition(c.target, *engine)).Length(), 0.1f);
        EXPECT_TRUE(Character().canChangePoint);
    }
}

TEST(MapCharacterTest, ATapWhileTheGameStandsStillDoesNothing) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "map/Map");
    // Switched off so that finding it on at the end can be credited to the tap.
    MapCamera::instance->following = false;
    Hub().SetTimeScale(0.0f);
    // Both ways of choosing a target are tried, as each has to refuse while the time scale is
    // zero.
    Point(*engine, "Level21").OnPointerDown();
    Point(*engine, "Level21").CallSetTarget();
    EXPECT_TRUE(Character().nextPoints.empty());
    EXPECT_FALSE(MapCamera::instance->following);

    Hub().SetTimeScale(1.0f);
    Point(*engine, "Level21").OnPointerDown();
    EXPECT_EQ(Names(Character().nextPoints), (std::vector<std::string>{"Level1", "Level21"}));
    EXPECT_TRUE(MapCamera::instance->following) << "a tap brings the camera back to the character";
}

// The locked points are shut before the stick is moved; arrivesAt is Level1, the start, where no
// walk should result.
struct StickCase {
    const char* name;
    float x;
    float y;
    std::vector<const char*> locked;
    const char* arrivesAt;
};

// An axis has to exceed 0.5, so exactly 0.5 on both moves nothing. The two axes are handled one
// after the other in the same frame, vertical first: with both at 1 the search for Level20
// replaces the walk to Level21. If Level20 is locked, that second search finds no route and
// empties the list, so the character stays on Level1 although the way up was open.
TEST(MapCharacterTest, TheStickChoosesANeighbourOnlyPastHalfWay) {
    const StickCase cases[] = {
        {"up", 0.0f, 1.0f, {}, "Level21"},
        {"right", 1.0f, 0.0f, {}, "Level20"},
        {"exactly half way", 0.5f, 0.5f, {}, "Level1"},
        {"up and right: the later right wins", 1.0f, 1.0f, {}, "Level20"},
        {"up and a locked right: the failed search clears the walk", 1.0f, 1.0f, {"Level20"}, "Level1"},
        {"down, where there is no neighbour", 0.0f, -1.0f, {}, "Level1"},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = MakeGameEngine();
        StartScene(*engine, "map/Map");
        for (const char* name : c.locked) Point(*engine, name).unlocked = false;
        VirtualInput& stick = engine->GetInput().Virtual();
        stick.SetVirtualAxis("Horizontal", c.x);
        stick.SetVirtualAxis("Vertical", c.y);
        // The stick is held for a single frame and then let go, so one push picks one neighbour.
        // Held longer, it could choose again after arriving.
        RunFrames(*engine, 1);
        stick.ReleaseStick();
        RunUntilIdle(*engine);
        EXPECT_EQ(Character().currentPoint->GetObject().Name(), c.arrivesAt);
    }
}

TEST(MapCharacterTest, EnteringALevelFadesOutAndThenLoadsIt) {
    auto engine = MakeGameEngine();
    // Puts the character on Level20 at the start, so the walk to Level27 and back below ends on
    // the level whose name is expected.
    engine->GetPrefs().SetString("LastPlayedLevel", "Level20");
    StartScene(*engine, "map/Map");
    RunFrames(*engine, 2);
    UserInterface& hub = Hub();
    ASSERT_TRUE(Shown(hub.backButton));
    ASSERT_TRUE(Shown(hub.mapSettingsButton));

    // Not while walking, paused, or with the pause menu up.
    Point(*engine, "Level27").OnPointerDown();
    RunFrames(*engine, 2);
    // Two frames after the tap the character is still under way, so this call must be ignored. The
    // walks that follow bring it back to Level20, and each later attempt has a single reason to be
    // refused.
    hub.CallMapCharacterEnterLevel();
    RunUntilIdle(*engine);
    Point(*engine, "Level20").OnPointerDown();
    RunUntilIdle(*engine);
    // Time is restored before the pause menu is tried, otherwise the zero time scale alone would
    // explain the second refusal.
    hub.SetTimeScale(0.0f);
    hub.CallMapCharacterEnterLevel();
    hub.SetTimeScale(1.0f);
    hub.pauseMenu->SetActive(true);
    hub.CallMapCharacterEnterLevel();
    hub.pauseMenu->SetActive(false);
    // One check covers the three refused calls, since any of them getting through would have set
    // the name.
    EXPECT_EQ(hub.nextSceneName, "");
    EXPECT_TRUE(hub.canPause) << "no fade-out started";

    // A held jump is planted here to show that entering a level clears the virtual input, so it
    // does not carry over into the level.
    engine->GetInput().Virtual().SetVirtualAxis("Jump", 1.0f);
    hub.CallMapCharacterEnterLevel();
    EXPECT_EQ(hub.nextSceneName, "Level20");
    EXPECT_FALSE(Shown(hub.backButton));
    EXPECT_FALSE(Shown(hub.mapSettingsButton));
    EXPECT_FALSE(Character().canEnterLevel);
    EXPECT_EQ(engine->GetInput().Virtual().Axis("Jump"), 0.0f);
    hub.CallMapCharacterEnterLevel();  // once is enough
    // Long enough for a scene change without a fade to show, yet short of the fade's end. The
    // level must then arrive within one more second.
    RunSeconds(*engine, 0.3);
    EXPECT_EQ(engine->GetScenes().ActiveSceneName(), "Map") << "the level loads once the screen is covered";
    ASSERT_GE(RunUntilScene(*engine, "Level20", 1.0), 0);
    EXPECT_EQ(test::EventsOfType(*engine, "scene").back().name, "Level20");
    EXPECT_FALSE(Shown(MapLevelInfoManager::instance->levelInfoMenu)) << "set-up hides the panel";
    EXPECT_FALSE(Shown(MapLevelInfoManager::instance->playButton));
}

TEST(MapCharacterTest, ReturnOrTheGamepadsSouthButtonEntersThroughThePlayButton) {
    // Both rounds walk with the gamepad's stick, so the pad is connected for the keyboard too;
    // what differs is the press that enters.
    for (const bool gamepad : {false, true}) {
        SCOPED_TRACE(gamepad ? "gamepad" : "keyboard");
        auto engine = MakeGameEngine();
        StartScene(*engine, "map/Map");
        Input& input = engine->GetInput();
        input.Feed(InputEvent::PadConnected(0, "Test Pad"));
        // Walking with the stick leaves the focus on the play button.
        input.Feed(InputEvent::PadAxisMove(0, PadAxis::LeftX, 1.0f));
        RunFrames(*engine, 2);
        // The stick returns to the centre before waiting, otherwise it would choose a further
        // neighbour on arrival.
        input.Feed(InputEvent::PadAxisMove(0, PadAxis::LeftX, 0.0f));
        RunUntilIdle(*engine);
        ASSERT_EQ(Character().currentPoint->GetObject().Name(), "Level20");
        // Confirms that walking and arriving do not enter the level, so the name found below comes
        // from the button press.
        EXPECT_EQ(Hub().nextSceneName, "");
        if (gamepad) {
            // Press and release fall in separate frames so that the interface sees both changes.
            input.Feed(InputEvent::PadButtonChange(0, 0, true));
            RunFrames(*engine, 1);
            input.Feed(InputEvent::PadButtonChange(0, 0, false));
            RunFrames(*engine, 1);
        } else {
            test::PressKey(*engine, "Return");
        }
        EXPECT_EQ(Hub().nextSceneName, "Level20");
    }
}

// The title, time, coins and deaths are the exact texts expected in the panel; coinLine tells
// whether the row holding the coin text is active.
struct PanelCase {
    const char* name;
    const char* point;
    const char* title;
    const char* time;
    const char* coins;
    const char* deaths;
    bool coinLine;
};

// The records are stored for Level21 in every round, so the zeros expected for Level1 and
// BossStage also prove that the panel does not pick up another level's values. The stored 65.5 is
// shown as 1:05:30, and a level without a record as 00:00.
TEST(MapLevelInfoManagerTest, ThePanelShowsThePointStoodOnWithAndWithoutRecords) {
    const PanelCase cases[] = {
        {"never played", "Level1", "LEVEL 1", "00:00", "0/20", "x0", true},
        {"with records", "Level21", "LEVEL 2", "1:05:30", "4/5", "x12", true},
        {"the boss stage has no coins", "BossStage", "BOSS", "00:00", "0/0", "x0", false},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = MakeGameEngine();
        PreferenceStore& prefs = engine->GetPrefs();
        prefs.SetFloat("RecordLevel21", 65.5f);
        prefs.SetInt("Level21 Collected Coins", 4);
        prefs.SetInt("Level21 Death Count", 12);
        // The character starts on the level last played, which makes the panel describe that point
        // without a walk.
        prefs.SetString("LastPlayedLevel", c.point);
        StartAssetScene(*engine, "Map");
        RunFrames(*engine, 1);
        const MapLevelInfoManager& panel = *MapLevelInfoManager::instance;
        EXPECT_EQ(panel.currentLevelName, c.point);
        EXPECT_TRUE(Shown(panel.levelInfoMenu));
        EXPECT_TRUE(Shown(panel.playButton));
        EXPECT_EQ(panel.levelNameText->text, c.title);
        EXPECT_EQ(panel.timeText->text, c.time);
        EXPECT_EQ(panel.coinText->text, c.coins);
        EXPECT_EQ(panel.deathCountText->text, c.deaths);
        // The coin text sits inside its row, so it is the parent's own flag that hides the line as
        // a whole.
        EXPECT_EQ(panel.coinText->GetTransform().Parent()->Owner().IsActiveSelf(), c.coinLine);
    }
}

// The panel shows the level's own medals, as many as its best run earned, and its rows never overlap.
TEST(MapLevelInfoManagerTest, ThePanelShowsTheLevelsOwnMedalsInARowOfTheirOwn) {
    for (const int stars : {0, 1, 2, 3}) {
        SCOPED_TRACE(stars);
        auto engine = MakeGameEngine();
        PreferenceStore& prefs = engine->GetPrefs();
        prefs.SetInt("Level21 Stars", stars);
        // Keeps the marks consistent: a run without stars is stored as not passed.
        prefs.SetInt("Level21 Passed", stars > 0 ? 1 : 0);
        prefs.SetString("LastPlayedLevel", "Level21");
        StartAssetScene(*engine, "Map");
        RunFrames(*engine, 1);
        const MapLevelInfoManager& panel = *MapLevelInfoManager::instance;
        ASSERT_EQ(panel.medals.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(panel.medals[i]);
            // An unearned medal stays visible with another sprite. With two stars, medals 0 and 1
            // use medalSprite and medal 2 uses noMedalSprite.
            EXPECT_TRUE(panel.medals[i]->GetObject().IsActiveInHierarchy());
            EXPECT_EQ(panel.medals[i]->sprite, i < stars ? panel.medalSprite : panel.noMedalSprite);
        }
        // Were both sprites the same, the comparisons in the loop would pass whatever the number
        // of stars.
        EXPECT_NE(panel.medalSprite, panel.noMedalSprite);
    }

    auto engine = MakeGameEngine();
    engine->GetPrefs().SetString("LastPlayedLevel", "Level21");
    StartAssetScene(*engine, "Map");
    RunFrames(*engine, 1);
    const MapLevelInfoManager& panel = *MapLevelInfoManager::instance;
    using Rect = RectTransform::Rect;
    const auto rectOf = [](const SceneObject& object) { return object.GetComponent<RectTransform>()->ScreenRect(); };
    const Rect box = rectOf(*panel.levelInfoMenu);
    // Listed from top to bottom, because the loop compares each row with the one before. The name
    // is a row by itself; the others are measured by the parent that holds the text or the medals.
    const std::vector<Rect> rows = {rectOf(panel.levelNameText->GetObject()),
                                    rectOf(panel.timeText->GetTransform().Parent()->Owner()),
                                    rectOf(panel.coinText->GetTransform().Parent()->Owner()),
                                    rectOf(panel.deathCountText->GetTransform().Parent()->Owner()),
                                    rectOf(panel.medals[0]->GetTransform().Parent()->Owner())};
    // Screen y grows downwards here, so a row is below its predecessor when its y is at least the
    // predecessor's y plus height. Touching edges are allowed, both between rows and against the
    // box.
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(rows[i].x, box.x);
        EXPECT_GE(rows[i].y, box.y);
        EXPECT_LE(rows[i].x + rows[i].width, box.x + box.width);
        EXPECT_LE(rows[i].y + rows[i].height, box.y + box.height);
        if (i > 0) {
            EXPECT_GE(rows[i].y, rows[i - 1].y + rows[i - 1].height) << "below the row before, not over it";
        }
    }
}

// Settings opened from the map cover it: the panel, its values and its buttons step out from under the veil and
// come back when the settings close.
TEST(MapLevelInfoManagerTest, TheSettingsOverTheMapPutThePanelAwayUntilTheyClose) {
    auto engine = MakeGameEngine();
    engine->GetPrefs().SetString("LastPlayedLevel", "Level21");
    StartAssetScene(*engine, "Map");
    RunFrames(*engine, 1);
    const MapLevelInfoManager& panel = *MapLevelInfoManager::instance;
    UserInterface& hub = Hub();
    ASSERT_TRUE(Shown(hub.mapSettingsButton));
    // Opened through the button's click, so the link from the button to the settings menu is
    // tested along with the panel.
    hub.mapSettingsButton->GetComponent<Button>()->Click();
    RunFrames(*engine, 2);
    ASSERT_FALSE(panel.coveringMenus.empty());
    ASSERT_TRUE(panel.coveringMenus[0]->IsActiveInHierarchy()) << "the settings are open";
    EXPECT_FALSE(Shown(panel.levelInfoMenu));
    EXPECT_FALSE(Shown(panel.playButton));
    // The menu is closed by deactivating it directly. The panel has to notice this by itself
    // within the next frame, as nothing tells it to come back.
    panel.coveringMenus[0]->SetActive(false);
    RunFrames(*engine, 1);
    EXPECT_TRUE(Shown(panel.levelInfoMenu));
    EXPECT_TRUE(Shown(panel.playButton));
    EXPECT_EQ(panel.levelNameText->text, "LEVEL 2");
}

TEST(MapLevelInfoManagerTest, ARefreshOutsideTheMapHidesThePanel) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "graph/Level1");
    MapLevelInfoManager& panel = *MapLevelInfoManager::instance;
    // A valid name is set by hand so that an empty one cannot be the reason for hiding: Refresh
    // has to go by the scene.
    panel.currentLevelName = "Level1";
    panel.Refresh();
    EXPECT_FALSE(Shown(panel.levelInfoMenu));
    EXPECT_FALSE(Shown(panel.playButton));
}

// The waiting times are built from the camera's own resetTime, so tuning that value in the scene
// does not by itself break the test.
TEST(MapCameraTest, PanningStopsFollowingUntilTheInputHasRestedForResetTime) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "map/Map");
    MapCamera& camera = *MapCamera::instance;
    VirtualInput& pan = engine->GetInput().Virtual();
    pan.SetVirtualAxis(camera.horizontalAxis, 1.0f);
    pan.SetVirtualAxis(camera.verticalAxis, 1.0f);
    const Vector3 before = camera.GetTransform().Position();
    RunSeconds(*engine, 1.0);
    EXPECT_FALSE(camera.following);
    const Vector3 moved = camera.GetTransform().Position() - before;
    // Both axes at 1 form a vector about 1.41 long. The distance covered in one second must still
    // be about movementSpeed, so the direction has to be limited to length 1.
    EXPECT_NEAR(Vector2(moved.x, moved.y).Length(), camera.movementSpeed, 0.2f) << "diagonal: no faster";
    EXPECT_EQ(moved.z, 0.0f);

    pan.SetVirtualAxis(camera.horizontalAxis, 0.0f);
    pan.SetVirtualAxis(camera.verticalAxis, 0.0f);
    // Stops half a second short of the reset, so the nudge below comes while the wait is still
    // running.
    RunSeconds(*engine, camera.resetTime - 0.5f);
    pan.SetVirtualAxis(camera.horizontalAxis, -0.1f);  // a touch more restarts the wait
    RunFrames(*engine, 1);
    pan.SetVirtualAxis(camera.horizontalAxis, 0.0f);
    // Counted from the nudge, this is 0.2 s short of resetTime. Had the nudge not restarted the
    // wait, the rest would already have been long enough and following would be on. The 0.3 s
    // after it pass the limit by 0.1 s.
    RunSeconds(*engine, camera.resetTime - 0.2f);
    EXPECT_FALSE(camera.following);
    RunSeconds(*engine, 0.3);
    EXPECT_TRUE(camera.following);
}

TEST(MapCameraTest, DraggingTheMapPullsItAlongUnderThePointerButNotFromAWidget) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "map/Map");
    RunFrames(*engine, 2);
    MapCamera& camera = *MapCamera::instance;
    // Without this the camera would also move towards the character, and the displacement could
    // not be put down to the drag.
    camera.following = false;
    Input& input = engine->GetInput();
    // Positions are fractions of the screen. The pointer is moved to its start before the press,
    // so the jump there is not part of the drag, and press, move and release get a frame each.
    // Returns how far the camera travelled.
    auto drag = [&](Vector2 from, Vector2 to) {
        const Vector3 before = camera.GetTransform().Position();
        input.Feed(InputEvent::MouseMove(from));
        input.Feed(InputEvent::MouseButton(0, true));
        RunFrames(*engine, 1);
        input.Feed(InputEvent::MouseMove(to));
        RunFrames(*engine, 1);
        input.Feed(InputEvent::MouseButton(0, false));
        RunFrames(*engine, 1);
        return camera.GetTransform().Position() - before;
    };
    const Vector2 screen = engine->GetUi().ScreenSize();
    // orthographicSize is half the height of the view in world units, so twice that is the full
    // height; multiplied by the screen's aspect it gives the width.
    const float height = 2.0f * camera.GetComponent<Camera>()->orthographicSize;
    const Vector3 moved = drag({0.3f, 0.3f}, {0.4f, 0.2f});
    // To keep the map under the pointer the camera moves the opposite way: a tenth of the screen
    // to the right shifts it left by a tenth of the view's width. Pointer y grows downwards, so
    // going from 0.3 to 0.2 is a move up and the camera goes down.
    EXPECT_NEAR(moved.x, -0.1f * height * screen.x / screen.y, 1e-4f) << "the map follows the pointer to the right";
    EXPECT_NEAR(moved.y, -0.1f * height, 1e-4f) << "and up";
    EXPECT_FALSE(camera.following);

    // What counts is where the press began: the pointer leaves the button afterwards, and the
    // camera must still not move at all.
    const Vector3 onWidget = drag({0.607f, 0.848f}, {0.3f, 0.3f});  // from the level panel's PLAY button
    EXPECT_EQ(onWidget, Vector3{});
}

TEST(MapCameraTest, ALaterMapCameraGivesWay) {
    auto engine = MakeGameEngine();
    StartAssetScene(*engine, "Map");
    MapCamera& camera = *MapCamera::instance;
    // The reference turns false once its object is destroyed, which a plain pointer could not
    // show.
    const Ref<SceneObject> copy = &engine->GetWorld().CreateObject("SecondCamera");
    copy->AddComponent<MapCamera>();
    // Gives the new component a frame in which to find the existing instance and remove its
    // object.
    RunFrames(*engine, 1);
    EXPECT_EQ(MapCamera::instance.Get(), &camera);
    EXPECT_FALSE(copy) << "the copy removed its own object";
}

// Panned as far as it goes, the map's view stops on the edge of the map's bounds, whatever the screen's shape.
TEST(MapCameraTest, PanningStopsTheViewOnTheEdgeOfTheMapsBounds) {
    // The pan values are axis positions: -1 is left or down, 1 is right or up, and 0 leaves that
    // axis alone.
    struct Case {
        Vector2 screen;
        float horizontal, vertical;
    };
    for (const Case& c : {Case{{1280, 720}, -1, 0}, Case{{1280, 720}, 1, 0}, Case{{1280, 720}, 0, 1},
                          Case{{1280, 720}, 0, -1}, Case{{1024, 768}, -1, -1}, Case{{1024, 768}, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " pan " << c.horizontal << ","
                                        << c.vertical);
        auto engine = MakeGameEngine();
        // Set before the scene starts, so the camera works with this screen shape from its first
        // frame.
        engine->GetUi().SetScreenSize(c.screen);
        StartAssetScene(*engine, "Map");
        const CameraBounds* bounds = CameraBounds::Of(engine->GetWorld());
        ASSERT_NE(bounds, nullptr) << "the map's tile layers bound its camera";
        EXPECT_EQ(bounds->Min(), (Vector2{0, 0}));
        // The bounds are 80 by 45 world units, and the edge checks below use these same numbers,
        // so resizing the map means updating both.
        EXPECT_EQ(bounds->Max(), (Vector2{80, 45}));
        MapCamera& camera = *MapCamera::instance;
        engine->GetInput().Virtual().SetVirtualAxis(camera.horizontalAxis, c.horizontal);
        engine->GetInput().Virtual().SetVirtualAxis(camera.verticalAxis, c.vertical);
        // The axes stay held throughout, which keeps the camera from going back to following.
        // Twenty seconds has to be enough to reach the edge from the starting point at the
        // camera's speed.
        RunSeconds(*engine, 20.0);
        const Camera& view = *camera.GetComponent<Camera>();
        const Vector2 low = view.ViewMin(c.screen);
        const Vector2 high = view.ViewMax(c.screen);
        // An exact stop is expected only on the sides panned towards; the other positions depend
        // on where the camera began.
        if (c.horizontal < 0) {
            EXPECT_NEAR(low.x, 0.0f, 1e-3f);
        }
        if (c.horizontal > 0) {
            EXPECT_NEAR(high.x, 80.0f, 1e-3f);
        }
        if (c.vertical < 0) {
            EXPECT_NEAR(low.y, 0.0f, 1e-3f);
        }
        if (c.vertical > 0) {
            EXPECT_NEAR(high.y, 45.0f, 1e-3f);
        }
        // Whatever the direction, no side of the view may leave the bounds. This also catches a
        // camera that stops correctly on one axis and overshoots on the other.
        EXPECT_GE(low.x, -1e-3f);
        EXPECT_GE(low.y, -1e-3f);
        EXPECT_LE(high.x, 80.0f + 1e-3f);
        EXPECT_LE(high.y, 45.0f + 1e-3f);
    }
}

}  // namespace
}  // namespace leapling
