/*
 * Runs the shipped camera through whole engine frames and compares where it ends up with positions
 * worked out beforehand. The fixture loads a level, moves the camera to a fixed start and gives
 * the tests helpers that put areas and a focus into that live world. A prediction has to be taken
 * before the frame it describes, because the frame changes both the camera's position and its
 * stored velocity. The later tests cover the zoom, the glide to the goal and the limits of the
 * scene's bounds, and the last one loads two other scenes with engines of their own.
 */
#include "camera/CameraBehaviour.h"

#include "camera/CameraArea.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Interpolation.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBounds.h"
#include "engine/ui/UiSystem.h"
#include "support/GameTestEngine.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

constexpr double kStep = 0.02;  // one frame of exactly one physics step

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A level scene with the shipped camera prefab at (20, 10, -10), and helpers to place areas and a focus.
class CameraBehaviourTest : public testing::Test {
protected:
    void SetUp() override {
        engine_ = test::MakeGameEngine();
        test::StartScene(*engine_, "shell/Level1");
        // The camera registers itself while the scene loads, so it can be fetched only after
        // StartScene. If it is missing, the fatal assertion here keeps the test body from running
        // with a null pointer.
        camera_ = CameraBehaviour::instance.Get();
        ASSERT_NE(camera_, nullptr);
        camera_->GetTransform().SetPosition(kStart);
    }

    // The parking position belongs to a separate spot object, so moving the area would not move
    // the parking place. No collider is added here: the tests report entering and leaving
    // themselves, through AddArea and RemoveArea.
    SceneObject& Area(const char* name, Vector3 parking, bool followPlayer) {
        World& world = engine_->GetWorld();
        SceneObject& spot = world.CreateObject(std::string(name) + "Spot");
        spot.GetTransform().SetPosition(parking);
        SceneObject& area = world.CreateObject(name);
        CameraArea& component = area.AddComponent<CameraArea>();
        component.cameraPosition = &spot;
        component.followPlayer = followPlayer;
        return area;
    }

    SceneObject& Focus(const char* tag, Vector3 position, Vector2 velocity) {
        SceneObject& focus = engine_->GetWorld().CreateObject("Focus");
        focus.SetTag(tag);
        focus.GetTransform().SetPosition(position);
        auto& body = focus.AddComponent<Rigidbody2D>();
        // Without gravity the vertical speed stays as given, so a look-ahead target can be
        // computed from it.
        body.gravityScale = 0.0f;
        focus.AddComponent<BoxCollider2D>();
        body.SetVelocity(velocity);
        camera_->objectToFocus = &focus;
        return focus;
    }

    Vector3 CameraPosition() const { return camera_->GetTransform().Position(); }

    // What one smooth-damping step from the camera's position towards `target` gives.
    Vector3 OneStepTowards(const Vector3& target) const {
        // Damping works on a copy of the velocity, so a prediction leaves the camera's own state
        // as the coming frame will find it.
        Vector3 velocity = camera_->currentVelocity;
        return SmoothDamp(CameraPosition(), target, velocity, camera_->smoothTime, static_cast<float>(kStep));
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->RunFrame(kStep);
    }

    static constexpr Vector3 kStart{20.0f, 10.0f, -10.0f};
    std::unique_ptr<Engine> engine_;
    CameraBehaviour* camera_ = nullptr;
};

TEST_F(CameraBehaviourTest, StaysPutWithoutAnAreaWhateverItFocuses) {
    Focus("Player", {0, 0, 0}, {3, 0});
    Step(50);
    ExpectNear(CameraPosition(), kStart);
}

TEST_F(CameraBehaviourTest, ParksOnTheCurrentAreaPlusTheOffset) {
    camera_->offset = {0, 1, -10};
    camera_->AddArea(Area("Room", {40, 4, 0}, false));
    // The target is the spot (40, 4, 0) plus the offset (0, 1, -10). The first frame checks the
    // damping itself, the 200 after it (4 seconds) check that the camera settles there, with a
    // wider tolerance for the remaining distance.
    const Vector3 expected = OneStepTowards({40, 5, -10});
    Step();
    ExpectNear(CameraPosition(), expected);
    Step(200);
    ExpectNear(CameraPosition(), {40, 5, -10}, 1e-3f);
}

TEST_F(CameraBehaviourTest, FollowsThePlayerWithLookAheadAndOtherObjectsWithout) {
    SceneObject& follow = Area("Corridor", {0, 0, 0}, true);
    camera_->AddArea(follow);
    camera_->focusOffset = {0, 1, -10};
    camera_->predictFactor = {0.5f, 0.25f};

    // For the player the target is (7, 2.5, -10): half of the speed 4 ahead, a quarter of the
    // speed -2 down, and 1 up from focusOffset. The untagged focus gets (5, 2, -10), so neither
    // the look-ahead nor the raised height applies to it.
    const struct {
        const char* tag;
        Vector3 target;  // from a focus at (5, 2) moving at (4, -2)
    } cases[] = {
        {"Player", {5 + 4 * 0.5f, 2 + 1 - 2 * 0.25f, -10}},
        {"Untagged", {5, 2, -10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        camera_->GetTransform().SetPosition(kStart);
        // Both cases start from rest at the same place; otherwise the second would inherit the
        // speed the first one built up.
        camera_->currentVelocity = {};
        SceneObject& focus = Focus(c.tag, {5, 2, 0}, {4, -2});
        const Vector3 expected = OneStepTowards(c.target);
        Step();
        ExpectNear(CameraPosition(), expected);
        focus.Destroy();
    }
}

TEST_F(CameraBehaviourTest, TheAreaEnteredLastStaysCurrentUntilTheListEmpties) {
    SceneObject& a = Area("A", {0, 0, 0}, false);
    SceneObject& b = Area("B", {30, 0, 0}, false);
    camera_->AddArea(a);
    camera_->AddArea(b);
    EXPECT_EQ(camera_->currentArea.Get(), &b);
    camera_->RemoveArea(a);
    EXPECT_EQ(camera_->currentArea.Get(), &b);
    // Entering a again makes it the latest, so b's exit changes nothing.
    camera_->AddArea(a);
    camera_->RemoveArea(b);
    EXPECT_EQ(camera_->currentArea.Get(), &a);

    // Leaving the current area while still inside another keeps parking on the one left.
    camera_->AddArea(b);
    camera_->RemoveArea(b);
    EXPECT_EQ(camera_->currentArea.Get(), &b);
    Step(200);
    ExpectNear(CameraPosition(), {30, 0, -10}, 1e-3f);  // the prefab parks at the camera plane

    // An area reported twice needs two exits.
    camera_->RemoveArea(a);
    // The exit just above emptied the list, so a now stands in it exactly twice: the first exit
    // leaves one entry and the second none, which clears the current area.
    camera_->AddArea(a);
    camera_->AddArea(a);
    camera_->RemoveArea(a);
    EXPECT_EQ(camera_->currentArea.Get(), &a);
    camera_->RemoveArea(a);
    EXPECT_EQ(camera_->currentArea.Get(), nullptr);
}

TEST_F(CameraBehaviourTest, AForcedAreaTakesOverOnlyWhileNotFollowing) {
    SceneObject& forcedFollow = Area("ForcedFollow", {0, 0, 0}, true);
    camera_->forcedArea = &forcedFollow;
    Focus("Untagged", {5, 2, 0}, {});
    Step();
    EXPECT_EQ(camera_->currentArea.Get(), &forcedFollow);
    // Nothing entered: the first step only makes the forced area current.
    ExpectNear(CameraPosition(), kStart);
    // The camera has not moved yet, so this predicts the second frame from kStart. The focus is
    // untagged and at rest, which leaves its own position as the target.
    const Vector3 expected = OneStepTowards({5, 2, -10});
    Step();
    // Then its mode applies: following needs no entered area.
    ExpectNear(CameraPosition(), expected);

    // A forced parking area with nothing entered never moves the camera.
    camera_->GetTransform().SetPosition(kStart);
    camera_->forcedArea = &Area("ForcedPark", {0, 0, 0}, false);
    // Set by hand because the following area from above is still current, and a forced area does
    // not displace one that follows, as the end of this test checks.
    camera_->currentArea = camera_->forcedArea;
    Step(20);
    ExpectNear(CameraPosition(), kStart);

    // While a follow area is current the forced area is ignored.
    SceneObject& follow = Area("Follow", {0, 0, 0}, true);
    camera_->AddArea(follow);
    Step();
    EXPECT_EQ(camera_->currentArea.Get(), &follow);
}

TEST_F(CameraBehaviourTest, ZoomAndVictoryGlideRunOnRealTimeWhilePaused) {
    Camera* view = camera_->GetObject().GetComponentInChildren<Camera>();
    ASSERT_NE(view, nullptr);
    view->orthographicSize = 7.0f;
    camera_->zoomOffset = -1.0f;
    camera_->zoomSpeed = 4.0f;
    // Scaled time stands still from here on, so whatever still changes must be running on real
    // time.
    engine_->GetTime().SetTimeScale(0.0f);
    engine_->RunFrame(0.05);
    // The size eases towards 7 plus the offset, here 6, by speed times frame time: 7 - 1 * 4 *
    // 0.05 = 6.8.
    EXPECT_NEAR(view->orthographicSize, 7.0f + (6.0f - 7.0f) * 4.0f * 0.05f, 1e-4f);

    SceneObject& goal = Focus("Untagged", {30, 20, 0}, {});
    camera_->isFollowingHelmet = true;
    const float before = view->orthographicSize;
    engine_->RunFrame(0.05);
    EXPECT_FLOAT_EQ(camera_->zoomOffset, -3.0f);
    EXPECT_FLOAT_EQ(camera_->zoomSpeed, 1.0f);
    // The glide covers 0.15 of the way to the goal in this frame, from (20, 10) to (21.5, 11.5),
    // and keeps the depth of -10.
    ExpectNear(CameraPosition(), Lerp(kStart, goal.GetTransform().Position() + Vector3{0, 0, -10}, 0.15f));
    // The zoom eased with the old values before the glide took over; from the next frame it closes in.
    EXPECT_NEAR(view->orthographicSize, before + (6.0f - before) * 4.0f * 0.05f, 1e-4f);
    const float closing = view->orthographicSize;
    engine_->RunFrame(0.05);
    // The target is now 7 - 3 = 4 and the speed 1. The size went from 6.8 to 6.64 in the frame
    // before, so this one brings it to 6.64 - 2.64 * 0.05 = 6.508.
    EXPECT_NEAR(view->orthographicSize, closing + (4.0f - closing) * 0.05f, 1e-4f);
}

// With camera bounds in the scene every way the camera moves ends with its whole view inside them; on an axis
// where they are narrower than the view, the view is centred on them; the zoom never shows more than their height.
TEST_F(CameraBehaviourTest, EveryViewStaysInsideTheScenesBounds) {
    struct Case {
        const char* what;
        Vector2 boundsCentre, boundsSize;
        bool follow, glide;
        Vector3 focus;  // followed, parked on, or glided to
        float zoomOffset;
    };
    // The first four cases share bounds from (0, 0) to (40, 16). An offset of 4 asks for a
    // half-height of 11 where only 8 fits, which tests the cap on the zoom. The last bounds are
    // only 16 wide but 30 high, so just the horizontal axis has to be centred.
    const Case cases[] = {
        {"following into the bottom-left corner", {20, 8}, {40, 16}, true, false, {1, 1, 0}, 0},
        {"parked past the right edge", {20, 8}, {40, 16}, false, false, {60, 8, 0}, 0},
        {"the finish glide to a goal by the top", {20, 8}, {40, 16}, true, true, {39, 15, 0}, 0},
        {"zoomed out past the bounds' height", {20, 8}, {40, 16}, true, false, {20, 8, 0}, 4},
        {"a level narrower than the view", {8, 10}, {16, 30}, true, false, {1, 1, 0}, 0},
    };
    const Vector2 screen = engine_->GetUi().ScreenSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& box = engine_->GetWorld().CreateObject("CameraBounds");
        box.GetTransform().SetPosition({c.boundsCentre.x, c.boundsCentre.y, 0});
        box.AddComponent<CameraBounds>().size = c.boundsSize;
        camera_->GetTransform().SetPosition(kStart);
        camera_->currentVelocity = {};
        camera_->zoomOffset = c.zoomOffset;
        SceneObject& area = Area("Area", c.focus, c.follow);
        camera_->AddArea(area);
        SceneObject& focus = Focus("Untagged", c.focus, {});
        camera_->isFollowingHelmet = c.glide;
        const Camera& view = *camera_->GetObject().GetComponentInChildren<Camera>();
        const Vector2 low = c.boundsCentre - c.boundsSize * 0.5f;
        const Vector2 high = c.boundsCentre + c.boundsSize * 0.5f;
        // Each frame is checked, not just the resting place, because the view may not leave the
        // bounds on its way either. At kStart a half-height of 7 reaches up to 17, past the top at
        // 16, so the very first frame already has to correct it.
        for (int frame = 0; frame < 300; ++frame) {
            Step();
            const Vector2 viewLow = view.ViewMin(screen);
            const Vector2 viewHigh = view.ViewMax(screen);
            if (viewHigh.x - viewLow.x > c.boundsSize.x) {
                ASSERT_NEAR((viewLow.x + viewHigh.x) * 0.5f, c.boundsCentre.x, 1e-3f) << "frame " << frame;
            } else {
                ASSERT_GE(viewLow.x, low.x - 1e-3f) << "frame " << frame;
                ASSERT_LE(viewHigh.x, high.x + 1e-3f) << "frame " << frame;
            }
            // Height needs no centring branch: the zoom is capped at the bounds' height, so the
            // view can always fit.
            ASSERT_GE(viewLow.y, low.y - 1e-3f) << "frame " << frame;
            ASSERT_LE(viewHigh.y, high.y + 1e-3f) << "frame " << frame;
        }
        EXPECT_LE(view.orthographicSize, c.boundsSize.y * 0.5f + 1e-4f);
        camera_->RemoveArea(area);
        camera_->isFollowingHelmet = false;
        // The glide lowers zoomSpeed, so it is put back for the next case. The zoom offset needs
        // no such reset, since each case sets its own.
        camera_->zoomSpeed = 4.0f;
        box.Destroy();
        focus.Destroy();
        area.Destroy();
        Step();
    }
}

TEST(CameraBehaviourSceneTest, NoZoomInTheSkinSelectionOrTheBossStage) {
    for (const char* scene : {"shell/SkinSelection", "shell/BossStage"}) {
        SCOPED_TRACE(scene);
        // Each scene gets a fresh engine, and the camera is looked up again after loading, so
        // nothing set for the first scene reaches the second.
        auto engine = test::MakeGameEngine();
        test::StartScene(*engine, scene);
        Camera* view = CameraBehaviour::instance->GetObject().GetComponentInChildren<Camera>();
        view->orthographicSize = 5.0f;
        CameraBehaviour::instance->zoomOffset = -2.0f;
        test::RunFrames(*engine, 30);
        EXPECT_FLOAT_EQ(view->orthographicSize, 5.0f);
    }
}

}  // namespace
}  // namespace leapling
