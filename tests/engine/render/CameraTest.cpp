/*
 * Checks how a camera maps points between world and screen, and which camera a world picks as its
 * main one. The mapping runs through a table in both directions, with one camera moved and resized
 * for each row. Each test builds its own engine, so no camera carries over between them.
 */
#include "engine/render/Camera.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

TEST(CameraTest, WorldAndScreenPointsConvertBothWays) {
    struct Case {
        Vector3 cameraPosition;
        float orthographicSize;
        Vector3 world;
        Vector2 screen;
    };
    // A 1280x720 screen; orthographic size 5 shows 10 units of height, 72 pixels each.
    const Case cases[] = {
        {{0, 0, -10}, 5.0f, {0, 0, 0}, {640, 360}},    {{0, 0, -10}, 5.0f, {0, 5, 0}, {640, 0}},
        {{0, 0, -10}, 5.0f, {-1, -2, 0}, {568, 504}},  {{3, 4, -10}, 5.0f, {3, 4, 0}, {640, 360}},
        {{3, 4, -10}, 5.0f, {4, 5, 0}, {712, 288}},    {{0, 0, -10}, 10.0f, {2, 1, 0}, {712, 324}},
        {{-2, 1, -10}, 2.5f, {-2, 3.5f, 0}, {640, 0}},
    };
    auto engine = test::MakeEngine();
    auto& camera = engine->GetWorld().CreateObject("Camera").AddComponent<Camera>();
    const Vector2 screen{1280, 720};
    for (const Case& c : cases) {
        camera.GetTransform().SetPosition(c.cameraPosition);
        camera.orthographicSize = c.orthographicSize;
        // Screen y grows downward, world y upward. From a camera at (3, 4) with size 5, world (4,
        // 5) is one unit right and one up: x = 640 + 72 = 712, y = 360 - 72 = 288.
        const Vector2 onScreen = camera.WorldToScreen(c.world, screen);
        EXPECT_NEAR(onScreen.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(onScreen.y, c.screen.y, 1e-3f);
        const Vector3 back = camera.ScreenToWorld(c.screen, screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    }
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.orthographicSize = 5.0f;
    // The view is centred on the camera: 640 pixels to the left at 72 a unit is -8.89.
    EXPECT_NEAR(camera.ViewMin(screen).x, -640.0f / 72.0f, 1e-4f);
    EXPECT_NEAR(camera.ViewMax(screen).y, 5.0f, 1e-4f);
}

TEST(CameraTest, MainCameraIsTheFirstEnabledOneOnAnActiveObject) {
    auto engine = test::MakeEngine();
    World& world = engine->GetWorld();
    EXPECT_EQ(Camera::Main(world), nullptr);
    auto& off = world.CreateObject("Off").AddComponent<Camera>();
    off.SetEnabled(false);
    SceneObject& hidden = world.CreateObject("Hidden");
    hidden.AddComponent<Camera>();
    hidden.SetActive(false);
    auto& second = world.CreateObject("Second").AddComponent<Camera>();
    world.CreateObject("Third").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &second);
    // Created before `second`, so enabling it takes the main place back.
    off.SetEnabled(true);
    EXPECT_EQ(Camera::Main(world), &off);
}

}  // namespace
}  // namespace leapling
