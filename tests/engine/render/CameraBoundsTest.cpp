/*
 * Checks how a level's box limits a camera, first as plain numbers through KeepInside, then on a
 * real camera through Hold, and last how the bounds are looked up in a world. The fixture puts one
 * bounds object in a fresh engine for each test. Hold changes two things, the camera's zoom and
 * the position of the object that carries it, so both are read back afterwards.
 */
#include "engine/render/CameraBounds.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

// A level 40 wide and 20 high, from (0, 0) to (40, 20), seen on a 1280x720 screen.
class CameraBoundsTest : public ::testing::Test {
protected:
    // The box is centred on its object: position (20, 10) with size 40 by 20 spans 0 to 40 and 0
    // to 20.
    CameraBoundsTest() {
        SceneObject& box = engine->GetWorld().CreateObject("CameraBounds");
        box.GetTransform().SetPosition({20, 10, 0});
        bounds = &box.AddComponent<CameraBounds>();
        bounds->size = {40, 20};
    }

    std::unique_ptr<Engine> engine = test::MakeEngine();
    CameraBounds* bounds = nullptr;
    const Vector2 screen{1280, 720};
};

TEST_F(CameraBoundsTest, AViewIsMovedJustInsideOrCentredWhereTheBoxIsNarrower) {
    struct Case {
        const char* what;
        Vector2 centre, halfView, expected;
    };
    // With a half view of 8 by 4.5 the centre may lie from 8 to 32 across and 4.5 to 15.5 up, so
    // (39, 19) becomes (32, 15.5). A half view of 20 leaves only x = 20.
    const Case cases[] = {
        {"inside stays", {20, 10}, {8, 4.5f}, {20, 10}},
        {"past the left edge", {3, 10}, {8, 4.5f}, {8, 10}},
        {"past the right edge and the top", {39, 19}, {8, 4.5f}, {32, 15.5f}},
        {"below the bottom", {20, -5}, {8, 4.5f}, {20, 4.5f}},
        {"exactly as wide: centred", {5, 10}, {20, 4.5f}, {20, 10}},
        {"wider than the box: centred", {35, 10}, {25, 4.5f}, {20, 10}},
        {"taller than the box: centred on y only", {3, 2}, {8, 12}, {8, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bounds->KeepInside(c.centre, c.halfView), c.expected);
    }
}

// The camera on a child of the object that moves it, as on the level camera: the parent is shifted, and the zoom
// is held to the box's height.
TEST_F(CameraBoundsTest, HoldShiftsTheMoverAndCapsTheZoom) {
    SceneObject& rig = engine->GetWorld().CreateObject("Rig");
    SceneObject& eye = engine->GetWorld().CreateObject("Eye");
    eye.GetTransform().SetParent(&rig.GetTransform());
    eye.GetTransform().SetLocalPosition({0.5f, 0, 0});  // a shake
    Camera& camera = eye.AddComponent<Camera>();
    camera.orthographicSize = 12.0f;
    rig.GetTransform().SetPosition({-10, 30, -10});

    // Size 12 would show 24 units of height, so it drops to 10. The half width is then 10 * 1280 /
    // 720, about 17.78, and the rig stops near x = 17.28 because the eye sits 0.5 further right.
    bounds->Hold(camera, rig.GetTransform(), screen);
    EXPECT_EQ(camera.orthographicSize, 10.0f) << "no taller than the level";
    EXPECT_NEAR(camera.ViewMin(screen).x, 0.0f, 1e-4f);
    EXPECT_NEAR(camera.ViewMax(screen).y, 20.0f, 1e-4f);
    EXPECT_EQ(rig.GetTransform().Position().z, -10.0f);
    EXPECT_EQ(eye.GetTransform().LocalPosition(), (Vector3{0.5f, 0, 0})) << "the shake is left to its animation";

    // Compared exactly: a second Hold must not creep, or a resting camera would drift frame by
    // frame.
    const Vector3 inside = rig.GetTransform().Position();
    bounds->Hold(camera, rig.GetTransform(), screen);
    EXPECT_EQ(rig.GetTransform().Position(), inside) << "a view inside is not moved";
}

TEST_F(CameraBoundsTest, TheScenesBoundsAreTheFirstEnabledOnes) {
    EXPECT_EQ(CameraBounds::Of(engine->GetWorld()), bounds);
    bounds->SetEnabled(false);
    EXPECT_EQ(CameraBounds::Of(engine->GetWorld()), nullptr);
}

}  // namespace
}  // namespace leapling
