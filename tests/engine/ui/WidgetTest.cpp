/*
 * Tests how widgets are placed on screen, take the focus, react to presses and call methods on
 * other objects. Gtest makes a new fixture for each test, so each starts with its own engine,
 * canvas and receiver. The canvas's reference size equals the first screen size, so pointer pixels
 * and canvas units agree unless a test resizes the screen. Tests drive the widgets through
 * navigation, submit and pointer calls, then read the focus, the widgets' fields and the values
 * the receiver has gathered. That list is not cleared within a test, so an expected list covers
 * the calls made since the test began.
 */
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiSystem.h"
#include "support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace leapling {
namespace {

// Keeps every value a widget action passes it.
class Receiver : public Component {
public:
    // Both methods append here, so the list also shows the order of calls when a test mixes
    // sliders, buttons and toggles.
    std::vector<float> values;
    static void Reflect(TypeBuilder<Receiver>& type) {
        // Actions name their method by these strings, so they must match what the tests pass to
        // Send or write into a UiAction.
        type.Method("Take", &Receiver::Take).Method("Flag", &Receiver::Flag);
    }
    void Take(float value) { values.push_back(value); }
    void Flag(bool on) { values.push_back(on ? 1.0f : 0.0f); }
};

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        engine->GetTypes().Register<Receiver>("Receiver");
        ui.SetScreenSize({1280, 720});
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>().referenceResolution = {1280, 720};
        canvas->AddComponent<RectTransform>();
        receiver = &world.CreateObject("Receiver").AddComponent<Receiver>();
    }

    // A widget of type W with a rectangle centred at (x, y) pixels from the screen's top-left.
    template <class W>
    W& Widget(const std::string& name, Vector2 centre, Vector2 size = {100, 40}) {
        SceneObject& object = world.CreateObject(name, &canvas->GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        // With both anchors on the canvas's top-left corner, the position counts from that corner
        // and the size is the widget's real size rather than an addition to a stretched span.
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.position = centre;
        rect.size = size;
        return object.AddComponent<W>();
    }

    // The argument is left empty, so a slider or toggle passes its new value. A button has no
    // value to pass, and Take then receives 0.
    UiAction Send(const std::string& method) { return {&receiver->GetObject(), method, {}}; }

    // Members are initialised in the order they are declared, before the constructor's body runs,
    // so the engine must stay above the two references taken from it.
    std::unique_ptr<Engine> engine = test::MakeEngine();
    World& world = engine->GetWorld();
    UiSystem& ui = engine->GetUi();
    SceneObject* canvas = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(WidgetTest, RectanglesFollowAnchorsPivotsAndTheCanvasScale) {
    ui.SetScreenSize({1920, 1080});  // 1.5 times the reference
    RectTransform& centred = *Widget<Image>("Centred", {0, 0}).GetComponent<RectTransform>();
    centred.anchorMin = centred.anchorMax = {0.5f, 0.5f};
    centred.position = {10, 20};
    // The anchor gives 640 and the offset 10, and the centred pivot takes off half the width, 50,
    // leaving 600 canvas units or 900 pixels. ScreenRect includes the canvas scale.
    const RectTransform::Rect rect = centred.ScreenRect();
    EXPECT_FLOAT_EQ(rect.x, (640 + 10 - 50) * 1.5f);
    EXPECT_FLOAT_EQ(rect.y, (360 + 20 - 20) * 1.5f);
    EXPECT_FLOAT_EQ(rect.width, 150.0f);

    RectTransform& stretched = world.CreateObject("Bar", &canvas->GetTransform()).AddComponent<RectTransform>();
    stretched.anchorMin = {0, 1};
    stretched.anchorMax = {1, 1};
    stretched.pivot = {0.5f, 1};
    stretched.size = {-40, 50};  // 20 in from each side, 50 tall, hanging from the bottom edge upwards
    // CanvasRect stays in canvas units, so the 1.5 scale does not show here. The anchors span 1280
    // and the size adds -40, giving 1240, while a pivot of 1 puts the bar's lower edge on the
    // anchor at 720.
    const RectTransform::Rect bar = stretched.CanvasRect();
    EXPECT_FLOAT_EQ(bar.x, 20);
    EXPECT_FLOAT_EQ(bar.width, 1240);
    EXPECT_FLOAT_EQ(bar.y, 720 - 50);

    // A 4:3 screen blends the width and height scales geometrically.
    ui.SetScreenSize({1024, 768});
    // The width scale is 0.8 and the height scale about 1.067; the root of their product is about
    // 0.924.
    const float expected = std::sqrt((1024.0f / 1280.0f) * (768.0f / 720.0f));
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->Scale(), expected, 1e-5f);
}

TEST_F(WidgetTest, FocusMovesToTheNearestUsableWidgetInThatDirection) {
    Button& top = Widget<Button>("Top", {100, 100});
    Button& middle = Widget<Button>("Middle", {100, 200});
    Button& bottom = Widget<Button>("Bottom", {100, 300});
    // Seen from Middle, Side is 300 across and 10 down, while Far is 10 across and 300 down. Their
    // straight distances are equal, so the moves below pass only if the direction pressed counts
    // as well as the distance.
    Button& side = Widget<Button>("Side", {400, 210});
    Button& far = Widget<Button>("Far", {110, 500});

    ui.Navigate(NavigationDirection::Down);  // nothing in focus yet: the first widget takes it
    EXPECT_EQ(ui.Selected(), &top);
    ui.Navigate(NavigationDirection::Down);
    EXPECT_EQ(ui.Selected(), &middle);
    ui.Navigate(NavigationDirection::Right);
    EXPECT_EQ(ui.Selected(), &side);
    ui.Navigate(NavigationDirection::Left);
    EXPECT_EQ(ui.Selected(), &middle);

    bottom.interactable = false;
    // Side also lies slightly below Middle, but 300 to the side, so Far must win.
    ui.Navigate(NavigationDirection::Down);
    EXPECT_EQ(ui.Selected(), &far);  // the switched-off one is passed over
    ui.Navigate(NavigationDirection::Down);
    EXPECT_EQ(ui.Selected(), &far);  // nothing further down: the focus stays

    // Middle and Side both lie between Far and Top, so reaching Top shows that the explicit link
    // was used.
    far.selectOnUp = &top;  // an explicit neighbour wins over the nearest
    ui.Navigate(NavigationDirection::Up);
    EXPECT_EQ(ui.Selected(), &top);

    // No frame runs before the check, so the focus must already be gone when Selected is asked.
    top.GetObject().SetActive(false);
    EXPECT_EQ(ui.Selected(), nullptr);  // a hidden widget loses the focus
}

TEST_F(WidgetTest, TheSelectedWidgetShowsTheHighlight) {
    Button& button = Widget<Button>("Button", {100, 100});
    Image& image = button.GetObject().AddComponent<Image>();
    button.targetGraphic = &image;
    engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(image.color, button.normalColor);
    button.Select();
    engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(image.color, button.selectedColor);
    // The button had the focus a moment ago, so this also shows that the disabled colour wins over
    // the selected one.
    button.interactable = false;
    engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(image.color, button.disabledColor);
}

TEST_F(WidgetTest, SlidersClampRoundAndNotifyOnEveryChange) {
    Slider& slider = Widget<Slider>("Zoom", {200, 100}, {200, 20});
    slider.minValue = -1;
    slider.maxValue = 3;
    slider.wholeNumbers = true;
    slider.onValueChanged = {Send("Take")};

    slider.SetValue(7.0f);
    // The comparison has to use the clamped value: 7 becomes 3, which the slider already holds.
    slider.SetValue(7.0f);  // unchanged: no second call
    slider.SetValue(1.4f);
    slider.SetValue(-5.0f);
    EXPECT_THAT(receiver->values, ::testing::ElementsAre(3.0f, 1.0f, -1.0f));

    slider.Select();
    // One step with whole numbers is 1, so the value goes from -1 to 0.
    ui.Navigate(NavigationDirection::Right);  // a slider steps instead of moving the focus
    EXPECT_EQ(slider.value, 0.0f);
    EXPECT_EQ(ui.Selected(), &slider);

    // The track runs from x = 100 to 300, so 250 is 0.75 of the way: -1 + 0.75 * 4 = 2.
    ui.PointerDown({100 + 150, 100});  // three quarters along its 200 px
    EXPECT_EQ(slider.value, 2.0f);
    // The drag holds on to the slider although the pointer has left its rectangle, and the value
    // stops at the maximum.
    ui.PointerMove({400, 100});  // dragged past the end
    EXPECT_EQ(slider.value, 3.0f);
    ui.PointerUp({400, 100});
}

TEST_F(WidgetTest, ButtonsClickOnAPressAndReleaseOverThemAndTogglesFlip) {
    Button& button = Widget<Button>("Button", {100, 100});
    // Both actions run on one click, in list order, which gives the 0 and then the 5 expected
    // below.
    button.onClick = {Send("Take"), {&receiver->GetObject(), "Take", 5.0f}};
    ui.PointerDown({100, 100});
    ui.PointerUp({100, 100});
    ui.PointerDown({100, 100});
    ui.PointerUp({600, 600});  // released elsewhere: no click
    button.interactable = false;
    ui.PointerDown({100, 100});
    ui.PointerUp({100, 100});
    EXPECT_THAT(receiver->values, ::testing::ElementsAre(0.0f, 5.0f));

    Toggle& toggle = Widget<Toggle>("Toggle", {300, 100});
    SceneObject& mark = world.CreateObject("Mark", &toggle.GetTransform());
    toggle.checkMark = &mark;
    toggle.onValueChanged = {Send("Flag")};
    toggle.Select();
    // The toggle starts switched on, so submitting turns it off and sends 0. Setting it from code
    // further down notifies as well and sends 1.
    ui.Submit();
    EXPECT_FALSE(toggle.isOn);
    EXPECT_FALSE(mark.IsActiveSelf());
    toggle.SetIsOn(true);
    EXPECT_TRUE(mark.IsActiveSelf());
    EXPECT_THAT(receiver->values, ::testing::ElementsAre(0.0f, 5.0f, 0.0f, 1.0f));
}

TEST_F(WidgetTest, LayoutGroupsLineUpOnlyTheirVisibleChildren) {
    SceneObject& row = world.CreateObject("Hearts", &canvas->GetTransform());
    RectTransform& rowRect = row.AddComponent<RectTransform>();
    rowRect.size = {300, 40};
    LayoutGroup& layout = row.AddComponent<LayoutGroup>();
    layout.spacing = 10;
    layout.padding = {5, 2};
    std::vector<RectTransform*> hearts;
    for (int i = 0; i < 4; ++i) {
        RectTransform& heart = world.CreateObject("Heart", &row.GetTransform()).AddComponent<RectTransform>();
        heart.size = {30, 30};
        hearts.push_back(&heart);
    }
    // A hidden child must take up neither width nor spacing: the third heart lands at 5 + 30 + 10
    // = 45, right after the first.
    hearts[1]->GetObject().SetActive(false);
    layout.Relayout();
    EXPECT_EQ(hearts[0]->position, (Vector2{5, 2}));
    EXPECT_EQ(hearts[2]->position, (Vector2{45, 2}));
    EXPECT_EQ(hearts[3]->position, (Vector2{85, 2}));

    layout.alignment = LayoutGroup::Alignment::Center;  // 3 hearts and 2 gaps: 110 of the 295 left
    layout.Relayout();
    // The free space is 295 - 110 = 185, and half of it after the padding puts the first heart at
    // 97.5.
    EXPECT_FLOAT_EQ(hearts[0]->position.x, 5 + (295 - 110) / 2.0f);
}

TEST_F(WidgetTest, ClickActionsComeFromContentAndBadOnesAreRefused) {
    const Prefab& menu = engine->GetContent().GetPrefab("ui/Menu");
    SceneObject& root = *engine->Instantiate(menu, {}, {});
    test::Probe* probe = root.GetTransform().Find("Play")->Owner().GetComponent<test::Probe>();
    ui.PointerDown({640, 260});  // the button sits 100 above the centre of a 1280x720 canvas
    ui.PointerUp({640, 260});
    EXPECT_EQ(probe->Bumps(), 11);

    try {
        engine->GetContent().GetPrefab("ui/BadAction");
        // FAIL returns from the test without throwing, so the handler below sees only a real
        // loading error. The message must name both the field and the wrong member.
        FAIL() << "loaded";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Button.onClick"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("unknown member \"when\""));
    }
}

TEST_F(WidgetTest, AnOpenPanelAloneTakesTheFocusPressesAndThePointer) {
    Button& behind = Widget<Button>("Behind", {100, 100});
    behind.onClick = {{&receiver->GetObject(), "Take", 1.0f}};
    behind.Select();
    UiPanel& panel = Widget<UiPanel>("Panel", {640, 360}, {400, 400});
    // Unlike Widget, this parents the button to the panel, so the centre counts from the panel's
    // top-left corner: (200, 100) is (640, 260) on the canvas.
    const auto inPanel = [&](const std::string& name, Vector2 centre) -> Button& {
        SceneObject& object = world.CreateObject(name, &panel.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.position = centre;
        rect.size = {100, 40};
        return object.AddComponent<Button>();
    };
    // Opened after the first widgets were made: the panel's own widgets come last in the world.
    panel.GetObject().SetActive(false);
    Button& first = inPanel("First", {200, 100});
    Button& second = inPanel("Second", {200, 200});
    second.onClick = {{&receiver->GetObject(), "Take", 2.0f}};
    panel.GetObject().SetActive(true);
    EXPECT_EQ(ui.TopPanel(), &panel);
    EXPECT_EQ(ui.Selected(), nullptr) << "the widget behind gives up the focus";

    ui.Navigate(NavigationDirection::Up);
    EXPECT_EQ(ui.Selected(), &first) << "with nothing in focus the panel's first widget takes it";
    ui.Navigate(NavigationDirection::Left);  // the widget behind lies that way
    EXPECT_EQ(ui.Selected(), &first);
    // Asking for the focus directly is refused too, and First keeps it.
    behind.Select();
    EXPECT_EQ(ui.Selected(), &first) << "a widget behind the panel is never given the focus";
    ui.Navigate(NavigationDirection::Down);
    ui.Submit();
    ui.PointerDown({100, 100});  // on the widget behind
    ui.PointerUp({100, 100});
    // Three ways to press are tried: Submit reaches Second and sends 2, while the pointer and the
    // direct press on Behind must add nothing.
    ui.Press(behind);
    EXPECT_THAT(receiver->values, ::testing::ElementsAre(2.0f));
    EXPECT_TRUE(ui.Reaches(second));
    EXPECT_FALSE(ui.Reaches(behind));

    panel.GetObject().SetActive(false);
    EXPECT_EQ(ui.TopPanel(), nullptr);
    ui.Navigate(NavigationDirection::Down);
    EXPECT_EQ(ui.Selected(), &behind) << "with the panel closed the whole interface is reached again";
}

TEST_F(WidgetTest, ClosingThePanelOnTopGivesTheFocusBackToTheWidgetThatOpenedIt) {
    Button& opener = Widget<Button>("Opener", {100, 100});
    Button& lowerButton = Widget<Button>("LowerButton", {300, 100});
    Button& upperButton = Widget<Button>("UpperButton", {500, 100});
    // The panel sits on the button's own object, so activating that object opens the panel and
    // shows its only widget in one step.
    UiPanel& lower = lowerButton.GetObject().AddComponent<UiPanel>();
    lowerButton.GetObject().SetActive(false);
    UiPanel& upper = upperButton.GetObject().AddComponent<UiPanel>();
    upperButton.GetObject().SetActive(false);

    opener.Select();
    lower.GetObject().SetActive(true);
    // Each panel has to remember the focus held when it opened: Opener for the lower one,
    // LowerButton for the upper one. Closing them in reverse order then unwinds the two.
    lowerButton.Select();
    upper.GetObject().SetActive(true);
    upperButton.Select();
    EXPECT_EQ(ui.TopPanel(), &upper);
    upper.GetObject().SetActive(false);
    EXPECT_EQ(ui.Selected(), &lowerButton);
    EXPECT_EQ(ui.TopPanel(), &lower);
    lower.GetObject().SetActive(false);
    EXPECT_EQ(ui.Selected(), &opener);
}

TEST_F(WidgetTest, OnScreenPadsAreNotNavigableAndThePointerLeavesTheFocusOnThem) {
    Button& menu = Widget<Button>("Menu", {100, 100});
    // The pad lies straight below Menu, where a move down would land if it were navigable.
    Button& pad = Widget<Button>("Pad", {100, 200});
    pad.navigable = false;
    pad.onClick = {{&receiver->GetObject(), "Take", 3.0f}};
    ui.Navigate(NavigationDirection::Down);
    EXPECT_EQ(ui.Selected(), &menu);
    ui.Navigate(NavigationDirection::Down);
    EXPECT_EQ(ui.Selected(), &menu) << "focus moves pass the pad over";
    ui.PointerDown({100, 200});
    ui.PointerUp({100, 200});
    EXPECT_THAT(receiver->values, ::testing::ElementsAre(3.0f)) << "the pointer still presses it";
    EXPECT_EQ(ui.Selected(), &menu);

    menu.GetObject().SetActive(false);
    // The pad is the only widget still showing, so the rule that the first widget takes an empty
    // focus must skip it as well.
    ui.Navigate(NavigationDirection::Down);
    EXPECT_EQ(ui.Selected(), nullptr) << "a screen of pads only gives no focus to direction keys";
}

TEST_F(WidgetTest, FocusMovesAndPressesAreToldToTheFeedbackListener) {
    std::vector<UiFeedback> told;
    ui.SetFeedback([&told](UiFeedback feedback) { told.push_back(feedback); });
    Button& top = Widget<Button>("Top", {100, 100});
    Widget<Button>("Bottom", {100, 200});
    Slider& slider = Widget<Slider>("Slider", {100, 300});
    Button& pad = Widget<Button>("Pad", {600, 600});
    pad.navigable = false;

    top.Select();                          // focus given by code: no sound
    ui.Navigate(NavigationDirection::Up);  // nothing above: no move
    ui.Navigate(NavigationDirection::Down);
    ui.Navigate(NavigationDirection::Down);
    ui.Navigate(NavigationDirection::Right);  // the slider steps
    // The slider has the focus here, and submitting on it reports a press but leaves its value at
    // 0.1.
    ui.Submit();
    ui.PointerDown({600, 600});  // a pad in play makes no menu sound
    ui.PointerUp({600, 600});
    ui.PointerDown({100, 100});
    ui.PointerUp({100, 100});
    EXPECT_EQ(slider.value, 0.1f);
    // The three moves are Top to Bottom, Bottom to the slider, and the slider's step; the two
    // presses are the submit and the click on Top.
    EXPECT_THAT(told,
                ::testing::ElementsAre(UiFeedback::Move, UiFeedback::Move, UiFeedback::Move, UiFeedback::Press,
                                       UiFeedback::Press));
}

}  // namespace
}  // namespace leapling
