/*
 * Feeds SDL events to a translator and checks what Input reports afterwards. The events come by
 * two routes: changes to a virtual gamepad travel through SDL's queue in Pump, while key, touch
 * and mouse events are built by hand and go straight to Translate. Either way BeginFrame has to
 * follow before a query, since it turns what was translated into the state of a frame.
 */
#include "engine/sdl/SdlInputTranslator.h"

#include "engine/input/Input.h"
#include "engine/input/InputNames.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace leapling {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives the left stick two named axes, so that the tests can read it by name through AxisRaw.
InputSettings StickSettings() {
    AxisBinding vertical;
    vertical.name = "Vertical";
    vertical.padAxis = PadAxis::LeftY;
    AxisBinding horizontal;
    horizontal.name = "Horizontal";
    horizontal.padAxis = PadAxis::LeftX;
    return {{vertical, horizontal}, {}};
}

// Only the scancode names the key. The layout-dependent keysym.sym stays 0, so a translator that
// went by it could not tell these keys apart.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat;
    return event;
}

// SDL's virtual gamepads stand in for real ones, plugged in and out through SDL's own event queue.
class SdlInputTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With labels off SDL names the face buttons by position: A is the lower one whatever is
        // printed on it. The South, East, West and North pairs below depend on that.
        SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        translator.emplace();
    }
    void TearDown() override {
        translator.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // One call is one frame. A virtual pad's new values become events only when SDL updates its
    // joysticks, so the update comes before the queue is drained, and BeginFrame comes last to
    // take in everything translated.
    void Pump() {
        SDL_JoystickUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event)) translator->Translate(event, input);
        input.BeginFrame(1.0 / 60.0);
    }

    // Returns the device index, negative on failure. The joystick gets as many axes and buttons as
    // SDL's controller enums have, so the enum values serve as its axis and button numbers.
    int AttachPad() {
        return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
    }

    Input input{StickSettings(), {}};
    // Optional so that its life fits inside the subsystem's: SetUp builds it after SDL has started
    // and TearDown drops it before SDL quits.
    std::optional<SdlInputTranslator> translator;
};

TEST_F(SdlInputTranslatorTest, GamepadsArePluggedInAndOutAndNumberedByPosition) {
    const int device = AttachPad();
    ASSERT_GE(device, 0) << SDL_GetError();
    Pump();
    ASSERT_THAT(input.GamepadNames(), ElementsAre("Virtual Controller"));
    // SDL finds only opened joysticks by instance ID, and the test opens none itself, so a pad
    // found here also shows that translating the attach event opened it.
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(pad, nullptr);

    const std::pair<SDL_GameControllerButton, PadButton> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::South},
        {SDL_CONTROLLER_BUTTON_B, PadButton::East},
        {SDL_CONTROLLER_BUTTON_X, PadButton::West},
        {SDL_CONTROLLER_BUTTON_Y, PadButton::North},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
    };
    // Press and release get a frame of their own, because Down and Up hold only for the frame of
    // the change.
    for (const auto& [sdlButton, gameButton] : buttons) {
        SCOPED_TRACE(static_cast<int>(gameButton));
        SDL_JoystickSetVirtualButton(pad, sdlButton, SDL_PRESSED);
        Pump();
        EXPECT_TRUE(input.PadButtonDown(static_cast<int>(gameButton)));
        SDL_JoystickSetVirtualButton(pad, sdlButton, SDL_RELEASED);
        Pump();
        EXPECT_TRUE(input.PadButtonUp(static_cast<int>(gameButton)));
    }

    // SDL's stick y grows downwards; pushed up it reads 1.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    // SDL's axis range is lopsided: -32768 on y and 32767 on x must both come out as 1.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Pump();
    EXPECT_FLOAT_EQ(input.AxisRaw("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input.AxisRaw("Horizontal"), 1.0f);

    // Unplugged with A down and the stick pushed over. Neither may stay stuck: the button goes up
    // and the axis falls back to 0 although the test never lets go of them.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    Pump();
    EXPECT_THAT(input.GamepadNames(), IsEmpty());
    EXPECT_TRUE(input.PadButtonUp(static_cast<int>(PadButton::South)));
    EXPECT_FALSE(input.PadButtonHeld(static_cast<int>(PadButton::South)));
    EXPECT_FLOAT_EQ(input.AxisRaw("Vertical"), 0.0f);
}

TEST_F(SdlInputTranslatorTest, KeysArePhysicalAndPressedOnceWhileHeld) {
    translator->Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), input);
    input.BeginFrame(0.1);
    EXPECT_TRUE(input.KeyDown("A"));
    // The release comes before the repeat in the same frame, so a repeat wrongly taken for a press
    // would leave the key held.
    translator->Translate(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A), input);
    translator->Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, 1), input);
    input.BeginFrame(0.1);
    EXPECT_FALSE(input.KeyHeld("A")) << "a repeat is no press";

    translator->Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_NONUSHASH), input);
    input.BeginFrame(0.1);
    EXPECT_FALSE(input.AnyKeyDown()) << "the ISO '#' key has no name a script line could hold";
    translator->Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN2), input);
    input.BeginFrame(0.1);
    EXPECT_TRUE(input.KeyDown("Return")) << "the second Return key is the Return key";
}

TEST_F(SdlInputTranslatorTest, TouchesAndTheMouseStayApartFromWhatSdlMakesUpOfEachOther) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 5;
    finger.tfinger.x = 0.25f;
    // SDL's touch coordinates run from 0 to 1 across the window, so 1.5 lies below its lower edge
    // and must come back as 1.
    finger.tfinger.y = 1.5f;
    translator->Translate(finger, input);
    SDL_Event madeUpFinger = finger;
    madeUpFinger.tfinger.touchId = SDL_MOUSE_TOUCHID;
    // A finger number of its own, so that this event would show up as a second touch if it were
    // let through.
    madeUpFinger.tfinger.fingerId = 6;
    translator->Translate(madeUpFinger, input);

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    translator->Translate(click, input);
    SDL_Event madeUpClick = click;
    madeUpClick.button.button = SDL_BUTTON_LEFT;
    madeUpClick.button.which = SDL_TOUCH_MOUSEID;
    translator->Translate(madeUpClick, input);
    input.BeginFrame(0.1);

    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].finger, 5);
    EXPECT_EQ(input.Touches()[0].position, Vector2(0.25f, 1.0f)) << "kept on the screen";
    // Input counts the right button as 1 and the left as 0, where SDL has 3 and 1. Button 0
    // staying up shows that the click made from a touch was dropped.
    EXPECT_TRUE(input.MouseButtonDown(1));
    EXPECT_FALSE(input.MouseButtonHeld(0));
}

}  // namespace
}  // namespace leapling
