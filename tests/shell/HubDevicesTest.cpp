#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "shell/ButtonMapper.h"
#include "shell/DynamicSlider.h"
#include "shell/ElementActivator.h"
#include "shell/ScreenPlacement.h"
#include "shell/Translation.h"
#include "shell/UpdateJoystickPosition.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace leapling {
namespace {

using test::Hub;
using test::MakeGameEngine;
using test::PressKey;
using test::RunFrames;
using test::Shown;
using test::StartScene;

// Connects the gamepad at index 0, the index that the pad button events further down must also
// use.
void ConnectPad(Engine& engine) { engine.GetInput().Feed(InputEvent::PadConnected(0, "Test Pad")); }

// One row of the focus table: the device and gamepad are the set-up, and focused is the expected
// outcome.
struct FocusCase {
    DeviceKind device;
    bool gamepad;
    bool focused;
};

TEST(HubDevicesTest, FocusIsGivenExceptOnATouchScreenWithoutAGamepad) {
    const FocusCase cases[] = {{DeviceKind::Handheld, false, false},
                               {DeviceKind::Handheld, true, true},
                               {DeviceKind::Desktop, false, true},
                               {DeviceKind::Console, true, true}};
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.device)) + (c.gamepad ? " with a gamepad" : ""));
        auto engine = MakeGameEngine({.device = c.device, .prefs = nullptr});
        StartScene(*engine, "shell/MainMenu");
        if (c.gamepad) ConnectPad(*engine);
        PressKey(*engine, "Space");  // the title screen opens the panel and focuses its first button
        Selectable* selected = engine->GetUi().Selected();
        // The null check comes first because nothing may be selected at all. A selection on some
        // other object also counts as not focused, so a row expecting focus passes only with the
        // first button itself.
        EXPECT_EQ(selected != nullptr && &selected->GetObject() == Hub().mainMenuFirstButton.Get(), c.focused);
    }
}

TEST(HubDevicesTest, ThePointerHidesInLevelsButStaysOnTheWorldMap) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Map");
    Hub().HideCursor();
    // HideCursor has no effect on the map, so the pointer is still visible after the call.
    EXPECT_TRUE(engine->GetUi().PointerVisible());
    StartScene(*engine, "shell/Level1");
    // No cursor call comes between entering the level and this check: starting the level is enough
    // to hide the pointer.
    EXPECT_FALSE(engine->GetUi().PointerVisible());
    Hub().ShowCursor();
    EXPECT_TRUE(engine->GetUi().PointerVisible());
    Hub().HideCursor();
    EXPECT_FALSE(engine->GetUi().PointerVisible());
}

// One row for ElementActivator: the five flags in the middle are copied to the component, and
// shown is the expected active state after one frame.
struct ActivatorCase {
    DeviceKind device;
    bool gamepad;
    bool appearWhenUsingJoystick, hideWhenUsingJoystick, appearOnMobile, appearOnPC, appearOnConsole;
    bool shown;
};

TEST(HubDevicesTest, ElementActivatorShowsPiecesByDeviceAndGamepad) {
    const auto handheld = DeviceKind::Handheld;
    const auto desktop = DeviceKind::Desktop;
    const auto console = DeviceKind::Console;
    // With a gamepad connected the joystick flags win over the device flags. The first row is
    // shown although appearOnMobile is false, and the fifth is hidden although appearOnConsole is
    // true. In the last row both joystick flags are set but there is no gamepad, so appearOnMobile
    // alone shows the piece.
    const ActivatorCase cases[] = {
        {handheld, true, true, false, false, false, false, true},  // a phone with a gamepad
        {desktop, false, false, false, true, false, false, false},
        {desktop, false, false, false, false, true, false, true},
        {console, false, false, false, false, true, true, true},
        {console, true, false, true, false, false, true, false},
        {handheld, false, true, true, true, false, false, true},  // no gamepad: the device decides
    };
    for (const ActivatorCase& c : cases) {
        // The trace prints the row's index, found by pointer subtraction. This needs c to be a
        // reference into the array; with a copy the subtraction would be meaningless.
        SCOPED_TRACE(&c - cases);
        auto engine = MakeGameEngine({.device = c.device, .prefs = nullptr});
        StartScene(*engine, "shell/Level1");
        if (c.gamepad) ConnectPad(*engine);
        SceneObject& piece = engine->GetWorld().CreateObject("Piece");
        auto& activator = piece.AddComponent<ElementActivator>();
        // The flags are set before the first frame runs, so the state read afterwards comes from
        // this row and not from the component's defaults.
        activator.appearWhenUsingJoystick = c.appearWhenUsingJoystick;
        activator.hideWhenUsingJoystick = c.hideWhenUsingJoystick;
        activator.appearOnMobile = c.appearOnMobile;
        activator.appearOnPC = c.appearOnPC;
        activator.appearOnConsole = c.appearOnConsole;
        RunFrames(*engine, 1);
        EXPECT_EQ(piece.IsActiveSelf(), c.shown);
        EXPECT_TRUE(Shown(Hub().topRightUI)) << "the top right group is shown again after its re-layout";
    }
}

TEST(HubDevicesTest, ButtonMapperPressesItsButtonOncePerListedKey) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Level1");
    SceneObject& object = engine->GetWorld().CreateObject("Mapped");
    auto& probe = object.AddComponent<test::Probe>();
    auto& button = object.AddComponent<Button>();
    button.onClick.push_back({&object, "Bump", {}});
    // Not the start button: in a level it opens the pause menu, which then takes the keys.
    object.AddComponent<ButtonMapper>().keys = {"Backspace", "Backspace", "pad 6", "pad 3"};
    PressKey(*engine, "Backspace");
    EXPECT_EQ(probe.Bumps(), 2);
    ConnectPad(*engine);
    for (const int pad : {6, 3}) {
        engine->GetInput().Feed(InputEvent::PadButtonChange(0, pad, true));
        RunFrames(*engine, 1);
        engine->GetInput().Feed(InputEvent::PadButtonChange(0, pad, false));
        RunFrames(*engine, 1);
    }
    EXPECT_EQ(probe.Bumps(), 4);
}

TEST(HubDevicesTest, AnActiveDynamicSliderStepsOncePerFrameWhileTheAxisIsHeld) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Level1");
    SceneObject& object = engine->GetWorld().CreateObject("Slider");
    auto& slider = object.AddComponent<Slider>();
    slider.minValue = 0.0f;
    slider.maxValue = 12.0f;
    slider.wholeNumbers = true;
    auto& dynamic = object.AddComponent<DynamicSlider>();
    VirtualInput& onScreen = engine->GetInput().Virtual();
    // The axis is held from before the selection, so the three frames that follow show that the
    // slider ignores it until OnSelected is called.
    onScreen.SetVirtualAxis("Horizontal", 1.0f);
    RunFrames(*engine, 3);
    EXPECT_EQ(slider.value, 0.0f) << "not before it is selected";
    dynamic.OnSelected();
    // A full axis moves the slider by one whole step per frame, so ten frames give 10. Ten more
    // would reach 20, but the value stops at the maximum of 12.
    RunFrames(*engine, 10);
    EXPECT_EQ(slider.value, 10.0f);
    RunFrames(*engine, 10);
    EXPECT_EQ(slider.value, 12.0f) << "the slider keeps its range";
    onScreen.SetVirtualAxis("Horizontal", -0.4f);
    RunFrames(*engine, 5);
    EXPECT_EQ(slider.value, 12.0f) << "less than half way does nothing";
    // The on-screen axis is cleared first, so that only the key can move the slider. The key is
    // never released, and the check asks just for some decrease, not for an exact number of steps.
    onScreen.SetVirtualAxisZero("Horizontal");
    engine->GetInput().Feed(InputEvent::Key(*InputNames::KeyFromName("Left"), true));
    RunFrames(*engine, 30);
    EXPECT_LT(slider.value, 12.0f) << "the keyboard's axis moves it too";
}

TEST(HubDevicesTest, AFingerOnTheStickAreaBringsTheStickAndTheJumpButtonFeedsTheVirtualButton) {
    auto engine = MakeGameEngine({.device = DeviceKind::Handheld, .prefs = nullptr});
    StartScene(*engine, "shell/Level1");
    UserInterface& hub = Hub();
    ASSERT_TRUE(Shown(hub.touchControls));
    Input& input = engine->GetInput();
    // The pointer is kept for the whole test because the image's alpha is read again at the end,
    // when the stick is already hidden.
    const auto* stickImage = hub.touchJoystick->GetComponent<Image>();

    // Touch positions are fractions of the screen, while PointOf answers in screen units. The
    // checks below therefore multiply by the screen size and allow half a unit of difference.
    input.Feed(InputEvent::Touch(InputEventType::TouchDown, 1, {0.2f, 0.6f}));
    RunFrames(*engine, 1);
    ASSERT_TRUE(Shown(hub.touchJoystick));
    EXPECT_FLOAT_EQ(stickImage->color.a, 0.4f);
    const Vector2 screen = engine->GetUi().ScreenSize();
    const Vector2 at = ScreenPlacement::PointOf(*hub.touchJoystick);
    EXPECT_NEAR(at.x, 0.2f * screen.x, 0.5f);
    EXPECT_NEAR(at.y, 0.6f * screen.y, 0.5f);
    EXPECT_NEAR(input.Virtual().StickCentre().x, 0.2f, 1e-4f);

    // The finger moves right by 0.15 of the screen width at the same height, which is enough to
    // bring the horizontal axis close to full.
    input.Feed(InputEvent::Touch(InputEventType::TouchMoved, 1, {0.35f, 0.6f}));
    RunFrames(*engine, 1);
    EXPECT_GT(input.Virtual().Axis("Horizontal"), 0.9f);

    // A second finger on the jump button while the first one steers.
    const auto jump = hub.touchControls->GetTransform().Find("Jump");
    ASSERT_NE(jump, nullptr);
    const RectTransform::Rect jumpRect = jump->Owner().GetComponent<RectTransform>()->ScreenRect();
    const Vector2 centre = jumpRect.Center();
    // The rectangle is in screen units, so its centre is divided by the screen size to make a
    // touch position. Finger number 2 keeps this touch apart from finger 1, which is still down on
    // the stick.
    input.Feed(InputEvent::Touch(InputEventType::TouchDown, 2, {centre.x / screen.x, centre.y / screen.y}));
    RunFrames(*engine, 2);
    EXPECT_TRUE(input.Virtual().ButtonHeld("Jump"));
    input.Feed(InputEvent::Touch(InputEventType::TouchUp, 2, {centre.x / screen.x, centre.y / screen.y}));
    RunFrames(*engine, 2);
    EXPECT_FALSE(input.Virtual().ButtonHeld("Jump"));

    // Lifting the steering finger must hide the stick and also return the axis to exactly zero,
    // otherwise the player would keep moving.
    input.Feed(InputEvent::Touch(InputEventType::TouchUp, 1, {0.35f, 0.6f}));
    RunFrames(*engine, 1);
    EXPECT_FALSE(Shown(hub.touchJoystick));
    EXPECT_EQ(input.Virtual().Axis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(stickImage->color.a, 0.0f);
}

TEST(HubDevicesTest, TheJoystickFallsBackToTheMouseAndReturnsToItsRestingPlace) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Level1");
    UserInterface& hub = Hub();
    hub.touchJoystick->SetActive(true);
    auto* stick = hub.touchJoystick->GetComponent<UpdateJoystickPosition>();
    ASSERT_NE(stick, nullptr);
    // The resting place has to be read before Enable moves the stick to the mouse, as Disable is
    // checked against it.
    const Vector2 rest = ScreenPlacement::PointOf(*hub.touchJoystick);
    engine->GetInput().Feed(InputEvent::MouseMove({0.5f, 0.5f}));
    RunFrames(*engine, 1);
    stick->Enable();
    const Vector2 screen = engine->GetUi().ScreenSize();
    EXPECT_NEAR(ScreenPlacement::PointOf(*hub.touchJoystick).x, 0.5f * screen.x, 0.5f);
    stick->Disable();
    EXPECT_NEAR(ScreenPlacement::PointOf(*hub.touchJoystick).x, rest.x, 0.5f);
    EXPECT_NEAR(ScreenPlacement::PointOf(*hub.touchJoystick).y, rest.y, 0.5f);
}

// Labels the hub fills from code: numbers, times, names and the frame-rate choice.
std::set<const Text*> HubFilledLabels(const UserInterface& hub) {
    // Labels are matched by address, not by their text. A new label that code fills with words
    // belongs in this list, or the translation test will ask for a Translation on it.
    return {hub.timeText.Get(),
            hub.recordTimeText.Get(),
            hub.coinText.Get(),
            hub.deathCountText.Get(),
            hub.levelNameText.Get(),
            hub.playerIDText.Get(),
            hub.targetFramerateText.Get(),
            hub.finishLevelMenuTimeText.Get(),
            hub.finishLevelMenuCoinsText.Get()};
}

// A word to translate: three letters or more ("II" on the pause button is a sign).
bool HasWords(const std::string& text) {
    int letters = 0;
    // Letters are counted over the whole text and need not stand together. The cast is needed
    // because isalpha is undefined for negative char values.
    for (const char c : text) letters += std::isalpha(static_cast<unsigned char>(c)) != 0 ? 1 : 0;
    return letters >= 3;
}

TEST(HubDevicesTest, EveryTextOfTheInterfaceHasAnEnglishAndAPortugueseVersion) {
    auto engine = MakeGameEngine();
    StartScene(*engine, "shell/Level1");
    const UserInterface& hub = Hub();
    const auto filled = HubFilledLabels(hub);
    int translated = 0;
    for (const Text* label : hub.GetObject().GetComponentsInChildren<Text>(true)) {
        if (filled.count(label) != 0) continue;
        const auto* translation = label->GetObject().GetComponent<Translation>();
        // A label without a Translation is accepted as long as it holds fewer than three letters,
        // as signs and plain numbers do.
        if (translation == nullptr) {
            EXPECT_FALSE(HasWords(label->text))
                << label->GetObject().Name() << ": \"" << label->text << "\" has no Translation";
            continue;
        }
        ++translated;
        EXPECT_FALSE(translation->EnglishText.empty()) << label->GetObject().Name();
        EXPECT_FALSE(translation->PortugueseText.empty()) << label->GetObject().Name();
    }
    // Guards against an empty pass: if the search found few or no labels, the loop above would
    // have nothing to fail on.
    EXPECT_GT(translated, 20);
}

TEST(HubDevicesTest, TheSettingsMenuSpeaksTheSystemLanguage) {
    for (const char* language : {"pt", "en", ""}) {
        SCOPED_TRACE(language);
        auto engine = MakeGameEngine({}, [language](EngineSetup& setup) { setup.device.language = language; });
        StartScene(*engine, "shell/Map");
        Hub().mapSettingsButton->GetComponent<Button>()->Click();
        RunFrames(*engine, 1);
        SceneObject& menu = Hub().targetFramerateText->GetTransform().Parent()->Owner();
        ASSERT_TRUE(menu.IsActiveInHierarchy());
        Selectable* focused = engine->GetUi().Selected();
        EXPECT_TRUE(focused != nullptr && focused->GetTransform().Parent() == &menu.GetTransform())
            << "the focus moves into the menu";
        int checked = 0;
        for (const Text* label : menu.GetComponentsInChildren<Text>()) {
            const auto* translation = label->GetObject().GetComponent<Translation>();
            if (translation == nullptr) continue;
            const bool portuguese = std::string(language) == "pt";
            EXPECT_EQ(label->text, portuguese ? translation->PortugueseText : translation->EnglishText);
            ++checked;
        }
        EXPECT_GE(checked, 6);
    }
}

}  // namespace
}  // namespace leapling
