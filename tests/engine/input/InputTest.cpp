#include "engine/input/Input.h"

#include "engine/input/InputNames.h"
#include "support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace leapling {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The lookup is dereferenced unchecked, so a misspelled name here is undefined behaviour and not a
// clean test failure.
int Key(const char* name) { return *InputNames::KeyFromName(name); }

// Steps of 1/8 s keep the ramps exact: sensitivity 4 moves 0.5 a frame, gravity 2 moves 0.25.
constexpr double kStep = 0.125;

// One axis and one button, each with several sources, so tests can combine them. With a dead zone
// of 0.2 a stick at 0.6 counts as (0.6 - 0.2) / (1 - 0.2) = 0.5. Snap is not set here, and the
// ramp test relies on its default being on.
InputSettings TestSettings() {
    AxisBinding horizontal;
    horizontal.name = "Horizontal";
    horizontal.negativeKeys = {Key("A"), Key("Left")};
    horizontal.positiveKeys = {Key("D"), Key("Right")};
    horizontal.padAxis = PadAxis::LeftX;
    horizontal.dpad = DpadDirection::Horizontal;
    horizontal.deadZone = 0.2f;
    horizontal.sensitivity = 4.0f;
    horizontal.gravity = 2.0f;
    ButtonBinding jump;
    jump.name = "Jump";
    jump.keys = {Key("Space"), Key("Z")};
    jump.padButtons = {static_cast<int>(PadButton::South)};
    return {{horizontal}, {jump}};
}

class InputTest : public ::testing::Test {
protected:
    void Frame() { input.BeginFrame(kStep); }
    // Only queues up events for the step. Edges and axis values show once Frame has run.
    void FeedAll(const std::vector<InputEvent>& events) {
        for (const InputEvent& event : events) input.Feed(event);
    }

    // Declared before input, whose callback writes to it: members are built in order and destroyed
    // in reverse, so the list outlives the callback.
    std::vector<std::string> logged;
    Input input{TestSettings(), [this](const std::string& line) { logged.push_back(line); }};
};

// Expected state after the step's events and one frame. Held is the state at the end of the
// events, while down and up tell what happened since the last frame, so they can be true while
// held is false.
struct EdgeStep {
    const char* what;
    std::vector<InputEvent> events;
    bool held;
    bool down;
    bool up;
};

// A tap that starts and ends between two frames must not get lost: held is already false, but down
// and up both show in that one frame.
TEST_F(InputTest, PressesAndReleasesShowForExactlyTheFrameAfterThem) {
    const EdgeStep steps[] = {
        {"pressed", {InputEvent::Key(Key("Space"), true)}, true, true, false},
        {"still held", {}, true, false, false},
        {"released", {InputEvent::Key(Key("Space"), false)}, false, false, true},
        {"still up", {}, false, false, false},
        {"tapped between two frames",
         {InputEvent::Key(Key("Space"), true), InputEvent::Key(Key("Space"), false)},
         false,
         true,
         true},
        {"after the tap", {}, false, false, false},
    };
    for (const EdgeStep& step : steps) {
        SCOPED_TRACE(step.what);
        FeedAll(step.events);
        Frame();
        EXPECT_EQ(input.KeyHeld("Space"), step.held);
        EXPECT_EQ(input.KeyDown("Space"), step.down);
        EXPECT_EQ(input.KeyUp("Space"), step.up);
        // Space is bound to Jump and is the only source used here, so the button has to match the
        // key in each step.
        EXPECT_EQ(input.ButtonHeld("Jump"), step.held);
        EXPECT_EQ(input.ButtonDown("Jump"), step.down);
        EXPECT_EQ(input.ButtonUp("Jump"), step.up);
    }
}

// The button is held while at least one of its sources is. Down shows only when the first source
// is pressed and up only when the last is let go, so changing from Space to Z without a gap gives
// no new edge.
TEST_F(InputTest, ANamedButtonIsOnePressAcrossItsKeysAndGamepads) {
    const int south = static_cast<int>(PadButton::South);
    // Unplugging a gamepad lets go of what it held, so Jump gets an up edge. Presses from the
    // empty slot are then ignored until a gamepad is connected there. Slot 5 works with no gamepad
    // in the slots before it.
    const EdgeStep steps[] = {
        {"first key", {InputEvent::Key(Key("Space"), true)}, true, true, false},
        {"second key while the first is held", {InputEvent::Key(Key("Z"), true)}, true, false, false},
        {"first key let go, second still held", {InputEvent::Key(Key("Space"), false)}, true, false, false},
        {"second key let go", {InputEvent::Key(Key("Z"), false)}, false, false, true},
        {"gamepad button",
         {InputEvent::PadConnected(0, "Pad"), InputEvent::PadButtonChange(0, south, true)},
         true,
         true,
         false},
        {"an unbound gamepad button", {InputEvent::PadButtonChange(0, 1, true)}, true, false, false},
        {"gamepad unplugged while held", {InputEvent::PadDisconnected(0)}, false, false, true},
        {"a button of the unplugged gamepad", {InputEvent::PadButtonChange(0, south, true)}, false, false, false},
        {"a gamepad in a later slot",
         {InputEvent::PadConnected(5, "Pad"), InputEvent::PadButtonChange(5, south, true)},
         true,
         true,
         false},
        {"its button let go", {InputEvent::PadButtonChange(5, south, false)}, false, false, true},
    };
    for (const EdgeStep& step : steps) {
        SCOPED_TRACE(step.what);
        FeedAll(step.events);
        Frame();
        EXPECT_EQ(input.ButtonHeld("Jump"), step.held);
        EXPECT_EQ(input.ButtonDown("Jump"), step.down);
        EXPECT_EQ(input.ButtonUp("Jump"), step.up);
    }
    // Both buttons were held on slot 0 when it was unplugged, and neither may linger.
    EXPECT_FALSE(input.PadButtonHeld(south));
    EXPECT_FALSE(input.PadButtonHeld(1));
}

// Raw jumps straight to -1, 0 or 1, while the smoothed value moves towards it by sensitivity, or
// by gravity once raw is 0, times the frame time.
TEST_F(InputTest, KeyAxesRampByTheFrameTimeAndSnapToZeroOnReversal) {
    struct Step {
        const char* what;
        std::vector<InputEvent> events;
        float raw;
        float smoothed;
    };
    // Traced through: right ramps 0.5, 1, 1, and letting go gives 1 - 0.25 = 0.75. Pressing left
    // then drops 0.75 to 0 before ramping, giving -0.5 instead of 0.25. With both directions held,
    // raw is 0 and gravity brings -0.5 back to -0.25, then to 0. The d-pad ramps like a key, not
    // like a stick.
    const Step steps[] = {
        {"right pressed", {InputEvent::Key(Key("D"), true)}, 1.0f, 0.5f},
        {"right held", {}, 1.0f, 1.0f},
        {"right held at full", {}, 1.0f, 1.0f},
        {"right let go: gravity", {InputEvent::Key(Key("D"), false)}, 0.0f, 0.75f},
        {"left pressed: snaps to 0 and ramps", {InputEvent::Key(Key("Left"), true)}, -1.0f, -0.5f},
        {"both directions cancel", {InputEvent::Key(Key("Right"), true)}, 0.0f, -0.25f},
        {"nothing held", {InputEvent::Key(Key("Left"), false), InputEvent::Key(Key("Right"), false)}, 0.0f, 0.0f},
        {"d-pad right", {InputEvent::PadConnected(0, "Pad"), InputEvent::PadButtonChange(0, 13, true)}, 1.0f, 0.5f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        FeedAll(step.events);
        Frame();
        EXPECT_FLOAT_EQ(input.AxisRaw("Horizontal"), step.raw);
        EXPECT_FLOAT_EQ(input.Axis("Horizontal"), step.smoothed);
    }
}

TEST_F(InputTest, AnAxisKeyTappedBetweenTwoFramesShowsAsAPressForOneFrame) {
    struct Tap {
        const char* what;
        std::vector<InputEvent> events;
        float pressed;
        float raw;
    };
    const Tap taps[] = {
        {"right pressed and let go before the frame",
         {InputEvent::Key(Key("Right"), true), InputEvent::Key(Key("Right"), false)},
         1.0f,
         0.0f},
        {"the frame after", {}, 0.0f, 0.0f},
        {"A held down", {InputEvent::Key(Key("A"), true)}, -1.0f, -1.0f},
        {"A still held", {}, 0.0f, -1.0f},
        {"d-pad right tapped while A is held",
         {InputEvent::PadConnected(0, "Pad"),
          InputEvent::PadButtonChange(0, static_cast<int>(PadButton::DpadRight), true),
          InputEvent::PadButtonChange(0, static_cast<int>(PadButton::DpadRight), false)},
         1.0f,
         -1.0f},
    };
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.what);
        FeedAll(tap.events);
        Frame();
        EXPECT_FLOAT_EQ(input.AxisPressed("Horizontal"), tap.pressed);
        EXPECT_FLOAT_EQ(input.AxisRaw("Horizontal"), tap.raw);
    }
}

// Strongest means the largest distance from 0, whatever the sign. Raw and smoothed values choose
// their source separately.
TEST_F(InputTest, SticksCountPastTheDeadZoneAndTheStrongestSourceWins) {
    struct Case {
        const char* what;
        std::vector<InputEvent> events;
        float raw;
        float smoothed;
    };
    auto stick = [](int pad, float value) { return InputEvent::PadAxisMove(pad, PadAxis::LeftX, value); };
    // A stick at 0.84 counts as (0.84 - 0.2) / 0.8 = 0.8. Together with D, raw takes the key's 1,
    // but the smoothed value takes the stick's 0.8 over the key's ramp at 0.5. With two gamepads,
    // -1 beats 0.5, and once the second is unplugged the 0.5 of the first counts again.
    const Case cases[] = {
        {"inside the dead zone", {stick(0, 0.19f)}, 0.0f, 0.0f},
        {"past the dead zone, stretched", {stick(0, 0.6f)}, 0.5f, 0.5f},
        {"full left", {stick(0, -1.0f)}, -1.0f, -1.0f},
        // The key's ramp has reached 0.5 after one frame; the stick is passed through at once.
        {"stick and key together", {stick(0, 0.84f), InputEvent::Key(Key("D"), true)}, 1.0f, 0.8f},
        {"two gamepads: the stronger",
         {stick(0, 0.6f), InputEvent::PadConnected(1, "Two"), stick(1, -1.0f)},
         -1.0f,
         -1.0f},
        {"the stronger one unplugged",
         {stick(0, 0.6f), InputEvent::PadConnected(1, "Two"), stick(1, -1.0f), InputEvent::PadDisconnected(1)},
         0.5f,
         0.5f},
        {"an axis the settings do not bind", {InputEvent::PadAxisMove(0, PadAxis::RightX, 1.0f)}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from rest, as a ramp or a stick value left over from the case before
        // would change the result.
        Input fresh(TestSettings(), {});
        fresh.Feed(InputEvent::PadConnected(0, "One"));
        for (const InputEvent& event : c.events) fresh.Feed(event);
        fresh.BeginFrame(kStep);
        EXPECT_FLOAT_EQ(fresh.AxisRaw("Horizontal"), c.raw);
        EXPECT_FLOAT_EQ(fresh.Axis("Horizontal"), c.smoothed);
    }
}

// A paused game can still have menus to steer, so the ramp must not depend on scaled time.
TEST_F(InputTest, SmoothingFollowsRealTimeWhileTheGameIsPaused) {
    test::TestEngineOptions options;
    options.project.input = TestSettings();
    std::unique_ptr<Engine> engine = test::MakeEngine(std::move(options));
    // Scaled delta time becomes 0, yet the axis still moves by 4 * 0.125 = 0.5 because it uses the
    // unscaled step.
    engine->GetTime().SetTimeScale(0.0f);
    engine->GetInput().Feed(InputEvent::Key(Key("D"), true));
    engine->RunFrame(kStep);
    EXPECT_FLOAT_EQ(engine->GetTime().DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(engine->GetInput().Axis("Horizontal"), 0.5f);
}

TEST_F(InputTest, KeysByNameAnyKeyAndUnknownNames) {
    // Escape is a known name that has had no event yet, so the answer is false and nothing is
    // logged.
    EXPECT_FALSE(input.KeyDown("Escape")) << "asked for before it was ever pressed";
    FeedAll({InputEvent::Key(Key("Escape"), true), InputEvent::MouseButton(0, true)});
    Frame();
    // Key names ignore case.
    EXPECT_TRUE(input.KeyDown("escape"));
    EXPECT_TRUE(input.KeyDown("Escape"));
    EXPECT_TRUE(input.KeyHeld("Escape"));
    EXPECT_TRUE(input.AnyKeyDown());
    // Escape is still held, but AnyKeyDown reports new presses only, so a second frame without
    // events clears it.
    Frame();
    EXPECT_FALSE(input.AnyKeyDown());
    input.Feed(InputEvent::MouseButton(0, false));
    input.Feed(InputEvent::MouseButton(1, true));
    Frame();
    EXPECT_FALSE(input.AnyKeyDown()) << "mouse buttons are not keys";
    // Gamepad buttons count for AnyKeyDown, unlike mouse buttons.
    FeedAll({InputEvent::PadConnected(0, "Pad"), InputEvent::PadButtonChange(0, 7, true)});
    Frame();
    EXPECT_TRUE(input.AnyKeyDown());
    EXPECT_TRUE(input.PadButtonDown(7));

    // The same wrong name is asked for twice but logged once, so a game that asks each frame does
    // not flood the log.
    EXPECT_FALSE(input.KeyHeld("Lft"));
    EXPECT_FALSE(input.KeyDown("Lft"));
    EXPECT_FLOAT_EQ(input.Axis("Horizontl"), 0.0f);
    EXPECT_FALSE(input.ButtonDown("Jmp"));
    // Button numbers out of range are simply not held and, unlike unknown names, add no log line.
    EXPECT_FALSE(input.PadButtonHeld(99));
    EXPECT_FALSE(input.MouseButtonHeld(-1));
    EXPECT_THAT(logged,
                ElementsAre(HasSubstr("key named \"Lft\""), HasSubstr("axis named \"Horizontl\""),
                            HasSubstr("button named \"Jmp\"")));
}

// A slot keeps its number when another is emptied, so events for slot 1 still reach Pad B after
// Pad A has gone.
TEST_F(InputTest, GamepadsComeAndGoBySlot) {
    FeedAll({InputEvent::PadConnected(0, "Pad A"), InputEvent::PadConnected(1, "Pad B")});
    // Read before a frame has begun: plugging in takes effect as soon as it is fed.
    EXPECT_THAT(input.GamepadNames(), ElementsAre("Pad A", "Pad B"));
    // Slot 0 is empty by the time its button event arrives, 99 and -1 are not slots, and slot 5
    // never had a gamepad. These events must change nothing, so button 2 on slot 1 is the only
    // press left.
    FeedAll({InputEvent::PadDisconnected(0), InputEvent::PadButtonChange(0, 3, true),
             InputEvent::PadButtonChange(1, 2, true), InputEvent::PadButtonChange(99, 2, true),
             InputEvent::PadAxisMove(-1, PadAxis::LeftX, 1.0f), InputEvent::PadDisconnected(5)});
    Frame();
    EXPECT_THAT(input.GamepadNames(), ElementsAre("Pad B"));
    EXPECT_FALSE(input.PadButtonHeld(3));
    EXPECT_TRUE(input.PadButtonHeld(2));
    FeedAll({InputEvent::PadConnected(0, "Pad C")});
    // Names are listed by slot and not by time of connection, so Pad C in slot 0 comes before Pad
    // B.
    EXPECT_THAT(input.GamepadNames(), ElementsAre("Pad C", "Pad B"));
}

// Touches are listed in the order the fingers went down. A lifted finger stays for one frame as
// Ended and then leaves the list.
TEST_F(InputTest, TouchesKeepTheirOrderAndReportTheirPhaseFrameByFrame) {
    using Phase = TouchPhase;
    auto touch = [](InputEventType type, int64_t finger, float x, float y) {
        return InputEvent::Touch(type, finger, {x, y});
    };
    struct Step {
        const char* what;
        std::vector<InputEvent> events;
        std::vector<std::pair<int64_t, Phase>> touches;
    };
    // A touch has one phase per frame, so a tap between two frames is spread over two: Began
    // first, Ended in the next. A key tap shows both edges at once instead. A move to the same
    // position counts as Stationary, and a move from an unknown finger starts no touch.
    const Step steps[] = {
        {"first finger", {touch(InputEventType::TouchDown, 1, 0.1f, 0.8f)}, {{1, Phase::Began}}},
        {"resting", {}, {{1, Phase::Stationary}}},
        {"second finger, first moves",
         {touch(InputEventType::TouchDown, 2, 0.9f, 0.8f), touch(InputEventType::TouchMoved, 1, 0.2f, 0.8f)},
         {{1, Phase::Moved}, {2, Phase::Began}}},
        {"moved to where it was",
         {touch(InputEventType::TouchMoved, 1, 0.2f, 0.8f)},
         {{1, Phase::Stationary}, {2, Phase::Stationary}}},
        {"first lifted", {touch(InputEventType::TouchUp, 1, 0.2f, 0.8f)}, {{1, Phase::Ended}, {2, Phase::Stationary}}},
        {"gone", {}, {{2, Phase::Stationary}}},
        {"a tap between two frames",
         {touch(InputEventType::TouchDown, 3, 0.5f, 0.5f), touch(InputEventType::TouchUp, 3, 0.5f, 0.5f)},
         {{2, Phase::Stationary}, {3, Phase::Began}}},
        {"the tap ends in the next frame", {}, {{2, Phase::Stationary}, {3, Phase::Ended}}},
        {"a finger the game never saw go down",
         {touch(InputEventType::TouchMoved, 7, 0.5f, 0.5f)},
         {{2, Phase::Stationary}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        FeedAll(step.events);
        Frame();
        std::vector<std::pair<int64_t, Phase>> seen;
        for (const Touch& t : input.Touches()) seen.emplace_back(t.finger, t.phase);
        EXPECT_EQ(seen, step.touches);
    }
    // Fingers 1 and 3 have left the list, so index 0 is finger 2, still at the place where it went
    // down.
    EXPECT_EQ(input.Touches()[0].position, Vector2(0.9f, 0.8f));
}

// The position stays a fraction of the screen, and buttons have the same held, down and up states
// as keys.
TEST_F(InputTest, TheMouseHasAPositionAndThreeButtons) {
    FeedAll({InputEvent::MouseMove({0.25f, 0.75f}), InputEvent::MouseButton(2, true)});
    Frame();
    EXPECT_EQ(input.MousePosition(), Vector2(0.25f, 0.75f));
    EXPECT_TRUE(input.MouseButtonDown(2));
    EXPECT_TRUE(input.MouseButtonHeld(2));
    EXPECT_FALSE(input.MouseButtonHeld(0));
    input.Feed(InputEvent::MouseButton(2, false));
    Frame();
    EXPECT_TRUE(input.MouseButtonUp(2));
    EXPECT_FALSE(input.MouseButtonHeld(2));
}

}  // namespace
}  // namespace leapling

namespace leapling {
namespace {

// Feed carries device events and Apply carries events that must play even while devices are held
// off, so a demo or replay can run and still notice that the player pressed something.
TEST_F(InputTest, DivertedDevicesOnlyNotePressesWhileAppliedEventsPlayAndResetLetsGoWithoutEdges) {
    input.DivertDevices(true);
    // The key press is held back and only noted, but the connection passes through. Otherwise the
    // list of gamepads would be wrong once the diversion ends.
    FeedAll({InputEvent::Key(Key("Space"), true), InputEvent::PadConnected(0, "Pad")});
    input.Apply(InputEvent::Key(Key("Right"), true));
    Frame();
    EXPECT_FALSE(input.ButtonHeld("Jump")) << "the device's press is held off";
    EXPECT_EQ(input.AxisRaw("Horizontal"), 1.0f) << "the applied event plays";
    EXPECT_EQ(input.GamepadNames().size(), 1u) << "plugging in still counts";
    EXPECT_TRUE(input.TakeDivertedPress());
    // Taking the press also clears the note, so one press is reported once.
    EXPECT_FALSE(input.TakeDivertedPress()) << "noted once";
    FeedAll({InputEvent::Key(Key("Space"), false)});
    EXPECT_FALSE(input.TakeDivertedPress()) << "a release is no press";

    input.DivertDevices(false);
    input.Apply(InputEvent::Key(Key("Space"), true));
    Frame();
    // The second frame moves past the press edge, leaving Jump simply held before the reset.
    Frame();
    // Without this the checks after Reset could pass on a button that was never held.
    ASSERT_TRUE(input.ButtonHeld("Jump"));
    input.Reset();
    Frame();
    EXPECT_FALSE(input.ButtonHeld("Jump"));
    EXPECT_FALSE(input.ButtonUp("Jump")) << "let go without an edge";
    // Gravity takes off only 0.25 a frame, so a full ramp could not fall to 0 in one. Reset has to
    // clear the smoothed value as well.
    EXPECT_EQ(input.Axis("Horizontal"), 0.0f);
    // Reset lets go of what is held but keeps gamepads plugged in, as no new connect event would
    // bring them back.
    EXPECT_EQ(input.GamepadNames().size(), 1u);
}

TEST_F(InputTest, ACapturedPressAndItsReleaseReachNothingElse) {
    FeedAll({InputEvent::PadConnected(0, "Pad")});
    Frame();
    struct Case {
        const char* what;
        InputEvent press;
        InputEvent release;
        Input::CapturedPress expected;
    };
    const int south = static_cast<int>(PadButton::South);
    const Case cases[] = {
        {"a key", InputEvent::Key(Key("Space"), true), InputEvent::Key(Key("Space"), false), {false, Key("Space")}},
        {"a pad button",
         InputEvent::PadButtonChange(0, south, true),
         InputEvent::PadButtonChange(0, south, false),
         {true, south}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.CaptureNextPress();
        input.Feed(c.press);
        Frame();
        EXPECT_FALSE(input.ButtonDown("Jump"));
        EXPECT_FALSE(input.ButtonHeld("Jump"));
        EXPECT_FALSE(input.AnyKeyDown());
        EXPECT_FALSE(input.Capturing());
        const std::optional<Input::CapturedPress> taken = input.TakeCapturedPress();
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->pad, c.expected.pad);
        EXPECT_EQ(taken->code, c.expected.code);
        EXPECT_FALSE(input.TakeCapturedPress()) << "taken once";
        input.Feed(c.release);
        Frame();
        EXPECT_FALSE(input.ButtonUp("Jump")) << "its release is swallowed too";
        input.Feed(c.press);  // the next press is the game's again
        Frame();
        EXPECT_TRUE(input.ButtonDown("Jump"));
        input.Feed(c.release);
        Frame();
    }
}

TEST_F(InputTest, ReplacedBindingsTakeEffectAtOnceAndPadButtonsCanSteerAnAxis) {
    InputSettings settings = TestSettings();
    settings.buttons[0].keys = {Key("Q")};
    settings.axes[0].dpad = DpadDirection::None;
    settings.axes[0].negativePadButtons = {static_cast<int>(PadButton::West)};
    input.ReplaceBindings(settings);
    EXPECT_EQ(input.Bindings().buttons[0].keys, std::vector<int>{Key("Q")});
    FeedAll({InputEvent::PadConnected(0, "Pad"), InputEvent::Key(Key("Space"), true)});
    Frame();
    EXPECT_FALSE(input.ButtonHeld("Jump"));
    FeedAll({InputEvent::Key(Key("Q"), true), InputEvent::PadButtonChange(0, static_cast<int>(PadButton::West), true),
             InputEvent::PadButtonChange(0, static_cast<int>(PadButton::DpadRight), true)});
    Frame();
    EXPECT_TRUE(input.ButtonDown("Jump"));
    EXPECT_EQ(input.AxisRaw("Horizontal"), -1.0f) << "the west button; the d-pad no longer steers";
}

}  // namespace
}  // namespace leapling
