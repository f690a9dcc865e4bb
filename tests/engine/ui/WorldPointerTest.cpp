#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiSystem.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

// Counts presses on its object's colliders.
class Tappable : public Component {
public:
    int taps = 0;
    void OnPointerDown() override { ++taps; }
};

TEST(WorldPointerTest, APressOnNoWidgetReachesTheCollidersUnderIt) {
    auto engine = test::MakeEngine();
    engine->GetTypes().Register<Tappable>("Tappable");
    World& world = engine->GetWorld();
    UiSystem& ui = engine->GetUi();
    ui.SetScreenSize({1280, 720});
    world.CreateObject("Camera").AddComponent<Camera>().orthographicSize = 5;  // 10 units tall, centred on 0
    SceneObject& node = world.CreateObject("Level1");
    node.GetTransform().SetPosition({2, 0, 0});
    node.AddComponent<BoxCollider2D>().isTrigger = true;
    Tappable& tappable = node.AddComponent<Tappable>();

    ui.PointerDown({640 + 2 * 72, 360});  // 72 pixels a unit: the node's centre
    ui.PointerUp({640 + 2 * 72, 360});
    ui.PointerDown({100, 100});  // empty space
    EXPECT_EQ(tappable.taps, 1);

    // A widget over the node takes the press for itself.
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().referenceResolution = {1280, 720};
    canvas.AddComponent<RectTransform>();
    SceneObject& cover = world.CreateObject("Cover", &canvas.GetTransform());
    cover.AddComponent<RectTransform>().size = {1280, 720};
    cover.AddComponent<Button>();
    ui.PointerDown({640 + 2 * 72, 360});
    EXPECT_EQ(tappable.taps, 1);

    // Beside an open panel a press is lost: the world behind the menu does not react.
    cover.SetActive(false);
    SceneObject& panel = world.CreateObject("Panel", &canvas.GetTransform());
    panel.AddComponent<RectTransform>().size = {200, 200};
    panel.AddComponent<UiPanel>();
    ui.PointerDown({640 + 2 * 72, 360});
    EXPECT_EQ(tappable.taps, 1);
    panel.SetActive(false);
    ui.PointerDown({640 + 2 * 72, 360});
    EXPECT_EQ(tappable.taps, 2);
}

}  // namespace
}  // namespace leapling
