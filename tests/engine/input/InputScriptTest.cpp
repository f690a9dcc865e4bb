/*
 * Checks the text scripts that drive the engine's input: parsing lines into frame-stamped events,
 * reporting mistakes with their line, and playing the result back. A script's text goes through
 * InputScript::Parse, and the tests then look at its entries, time steps and length, or feed it
 * frame by frame into an Input. The writing side is tested as the reverse path, with event lines
 * and time-step lines joined into one text and parsed again. Gamepad use is checked in a separate
 * step after parsing. The tests share no state, since each parses its own text.
 */
#include "engine/input/InputScript.h"

#include "engine/content/ContentError.h"
#include "engine/input/Input.h"
#include "engine/input/InputNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace leapling {
namespace {

using ::testing::HasSubstr;

// The result is dereferenced unchecked, so pass only names that KeyFromName knows.
int Key(const char* name) { return *InputNames::KeyFromName(name); }

// Pairs each frame with its event in entry order, so one vector comparison checks frames, events
// and order together.
std::vector<std::pair<int64_t, InputEvent>> Timeline(const InputScript& script) {
    std::vector<std::pair<int64_t, InputEvent>> timeline;
    for (const InputScript::Entry& entry : script.Entries()) timeline.emplace_back(entry.frame, entry.event);
    return timeline;
}

// A tap expands to a press on its frame and a release on the next: Space goes down at 61 and up at
// 62. A click expands to a move and a press at 170 and a release at 171. That release comes before
// the move written for 171, so events made by earlier lines keep their place ahead of later lines
// on the same frame.
TEST(InputScriptTest, ReadsEveryVerbIntoFrameStampedEvents) {
    // A bare "pad" means slot 0, and "#" starts a comment even after a verb. The run of spaces in
    // "Second   Pad" is there on purpose, as the parsed name has just one.
    const InputScript script = InputScript::Parse(R"(# a walk, a jump and some touching
fps 30
seed 7

@0    down key Right          # SDL key names
@0    down key left shift
@60   up key Right
@61   tap key Space           # down this frame, up the next
@61   connect pad1 Second   Pad
@90   axis pad leftx -1.0
@100  down pad 1
@100  tap pad2 dpleft
@150  touch 1 down 0.10 0.80
@155  touch 1 move 0.2 0.75
@160  touch 1 up
@170  click 0.5 0.5
@171  move mouse 1.5 -0.25
@172  up mouse 2
@173  disconnect pad1
@173  dt 0.016812
)",
                                                  "walk.txt");
    EXPECT_EQ(script.Fps(), 30.0);
    EXPECT_EQ(script.Seed(), 7u);
    using T = InputEventType;
    // "touch 1 up" gives no position, so the event at 160 repeats the finger's last one, (0.2,
    // 0.75) from frame 155.
    const std::vector<std::pair<int64_t, InputEvent>> expected = {
        {0, InputEvent::Key(Key("Right"), true)},
        {0, InputEvent::Key(Key("Left Shift"), true)},
        {60, InputEvent::Key(Key("Right"), false)},
        {61, InputEvent::Key(Key("Space"), true)},
        {61, InputEvent::PadConnected(1, "Second Pad")},
        {62, InputEvent::Key(Key("Space"), false)},
        {90, InputEvent::PadAxisMove(0, PadAxis::LeftX, -1.0f)},
        {100, InputEvent::PadButtonChange(0, 1, true)},
        {100, InputEvent::PadButtonChange(2, static_cast<int>(PadButton::DpadLeft), true)},
        {101, InputEvent::PadButtonChange(2, static_cast<int>(PadButton::DpadLeft), false)},
        {150, InputEvent::Touch(T::TouchDown, 1, {0.1f, 0.8f})},
        {155, InputEvent::Touch(T::TouchMoved, 1, {0.2f, 0.75f})},
        {160, InputEvent::Touch(T::TouchUp, 1, {0.2f, 0.75f})},
        {170, InputEvent::MouseMove({0.5f, 0.5f})},
        {170, InputEvent::MouseButton(0, true)},
        {171, InputEvent::MouseButton(0, false)},
        {171, InputEvent::MouseMove({1.5f, -0.25f})},
        {172, InputEvent::MouseButton(2, false)},
        {173, InputEvent::PadDisconnected(1)},
    };
    EXPECT_EQ(Timeline(script), expected);
    EXPECT_EQ(script.FrameTime(173), 0.016812);
    // A frame without a dt line has no time step at all, which a caller can tell apart from a step
    // of 0.
    EXPECT_FALSE(script.FrameTime(172).has_value());
    // Length is one past the last frame used: 173 + 1 = 174.
    EXPECT_EQ(script.Length(), 174);
}

TEST(InputScriptTest, MistakesNameTheLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The largest int64_t is refused as the frame of a tap, whose release would need the frame
    // after it. Frames may repeat but not go back, so @10 after @20 is an error. "nan" and "inf"
    // are reported as bad numbers, not as values out of range.
    const Case cases[] = {
        {"@0 jump key Space", "s.txt:1: unknown verb \"jump\""},
        {"\n\n@0 down key Lft", "s.txt:3: unknown key \"Lft\""},
        {"@0 down key", "s.txt:1: missing key name"},
        {"@0 down joystick 1", "s.txt:1: unknown device \"joystick\""},
        {"@0 axis mouse leftx 1", "s.txt:1: unknown device \"mouse\" to axis"},
        {"@0 down pad 14", "s.txt:1: unknown gamepad button \"14\""},
        {"@0 down pad8 1", "s.txt:1: gamepad slot pad8 is not pad0 to pad7"},
        {"@0 down mouse 3", "s.txt:1: unknown mouse button \"3\""},
        {"@0 axis pad leftz 1", "s.txt:1: unknown stick axis \"leftz\""},
        {"@0 axis pad leftx 1.5", "s.txt:1: a stick value is from -1 to 1"},
        {"@0 axis pad leftx half", "s.txt:1: bad number \"half\" for the stick value"},
        {"@0 touch one down 0.1 0.1", "s.txt:1: bad number \"one\" for the finger id (a whole number)"},
        {"@0 touch 1 press 0.1 0.1", "s.txt:1: unknown touch phase \"press\""},
        {"@0 touch 1 down 10 80", "s.txt:1: a screen position is two fractions from 0 to 1, not 10 80"},
        {"@0 click 0.5", "s.txt:1: missing y"},
        {"@0 dt -1", "s.txt:1: a time step cannot be negative"},
        {"@0 dt 0.1\n@0 dt 0.2", "s.txt:2: a second time step for frame 0"},
        {"@20 down key A\n@10 up key A", "s.txt:2: frame 10 comes after frame 20"},
        {"@x down key A", "s.txt:1: \"@x\" is not a frame number"},
        {"@-1 down key A", "s.txt:1: \"@-1\" is not a frame number"},
        {"@9223372036854775807 tap key A", "s.txt:1: \"@9223372036854775807\" is not a frame number"},
        {"@0 up pad 1 2", "s.txt:1: unexpected \"2\" at the end of the line"},
        {"fps 0", "s.txt:1: the frame rate must be greater than 0"},
        {"fps nan", "s.txt:1: bad number \"nan\" for the frame rate"},
        {"@0 axis pad leftx nan", "s.txt:1: bad number \"nan\" for the stick value"},
        {"@0 dt inf", "s.txt:1: bad number \"inf\" for the time step"},
        {"fps 60\nfps 30", "s.txt:2: a second fps line"},
        {"seed -3", "s.txt:1: bad number \"-3\" for the seed"},
        {"down key A", "s.txt:1: expected \"@FRAME VERB ...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            InputScript::Parse(c.text, "s.txt");
            // Reached only when Parse accepts the text, so a mistake that passes silently fails
            // the test.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

// Recording and replaying depend on this round trip: floats and time steps must come back exactly
// equal, not just close.
TEST(InputScriptTest, WrittenLinesReadBackToTheSameEventsAndTimeSteps) {
    using T = InputEventType;
    // The values are picked to strain the text form. Thirds have no finite decimal form,
    // 12345678901 does not fit in 32 bits, and the mouse may lie outside 0 to 1. Finger 2 is
    // lifted without having gone down, so its position (0, 1) has to come from the written line.
    const InputEvent events[] = {
        InputEvent::Key(Key("Left Shift"), true),
        InputEvent::Key(Key("Keypad Enter"), false),
        InputEvent::PadConnected(0, "Wireless  Controller #2"),
        InputEvent::PadDisconnected(3),
        InputEvent::PadButtonChange(0, static_cast<int>(PadButton::Start), true),
        InputEvent::PadButtonChange(7, static_cast<int>(PadButton::DpadRight), false),
        InputEvent::PadAxisMove(1, PadAxis::RightY, -1.0f / 3.0f),
        InputEvent::PadAxisMove(0, PadAxis::LeftX, 3.0518044e-05f),
        InputEvent::Touch(T::TouchDown, 12345678901, {0.1f, 0.7f}),
        InputEvent::Touch(T::TouchMoved, 0, {1.0f / 3.0f, 2.0f / 3.0f}),
        InputEvent::Touch(T::TouchUp, 2, {0.0f, 1.0f}),
        InputEvent::MouseMove({-0.0625f, 1.1f}),
        InputEvent::MouseButton(1, true),
        InputEvent::MouseButton(2, false),
    };
    std::string text;
    std::vector<std::pair<int64_t, InputEvent>> expected;
    // Each event gets a frame of its own, so the 14 events take frames 0 to 13 and the time steps
    // follow on 14 to 17.
    int64_t frame = 0;
    for (const InputEvent& event : events) {
        text += InputScript::EventLine(frame, event) + "\n";
        InputEvent written = event;
        // The name is the one thing that changes on the way: "#" would start a comment, so it is
        // dropped, and the double space becomes one.
        if (event.type == T::PadConnected) written.name = "Wireless Controller 2";
        expected.emplace_back(frame++, written);
    }
    const double steps[] = {1.0 / 60.0, 0.1, 0.0166812345678901, 1e-7};
    for (const double step : steps) text += InputScript::FrameTimeLine(frame++, step) + "\n";

    const InputScript script = InputScript::Parse(text, "recording.txt");
    EXPECT_EQ(Timeline(script), expected) << text;
    for (size_t i = 0; i < std::size(steps); ++i) {
        // Time steps begin right after the events, so step i is found at frame 14 + i.
        EXPECT_EQ(script.FrameTime(static_cast<int64_t>(std::size(events) + i)), steps[i]) << text;
    }
}

// The key A goes down and up on frame 1, so both edges must show there and on no other frame of
// the loop.
TEST(InputScriptTest, FeedsEachFrameItsOwnEventsInOrder) {
    const InputScript script = InputScript::Parse("@1 down key A\n@1 up key A\n@3 down key B\n", "s.txt");
    Input input({}, {});
    for (int64_t frame = 0; frame < script.Length(); ++frame) {
        // Feed has to come before BeginFrame, which turns the events fed so far into this frame's
        // state. The other way round, each key would show one frame late.
        script.Feed(frame, input);
        input.BeginFrame(0.1);
        SCOPED_TRACE(frame);
        EXPECT_EQ(input.KeyDown("A"), frame == 1);
        EXPECT_EQ(input.KeyUp("A"), frame == 1);
        EXPECT_EQ(input.KeyHeld("B"), frame == 3);
    }
    EXPECT_EQ(script.Length(), 4);
    EXPECT_EQ(InputScript::Parse("# nothing\n", "s.txt").Length(), 0);
}

// A script may use a gamepad without a connect line, and that slot then counts as plugged in from
// the start. A slot first mentioned by a connect line does not, and using one after its disconnect
// line is an error.
TEST(InputScriptTest, GamepadsUsedBeforeAnyPlugLineArePluggedInFromTheStart) {
    struct Case {
        const char* text;
        std::set<int> fromStart;
        const char* error;  // nullptr: fine
    };
    const Case cases[] = {
        {"@0 down pad 0", {0}, nullptr},
        {"@0 connect pad1 Two\n@1 axis pad1 leftx 1", {}, nullptr},
        {"@4 axis pad1 leftx 1\n@5 tap pad2 3\n@6 connect pad3 Three", {1, 2}, nullptr},
        {"@0 down pad 0\n@1 disconnect pad\n@2 tap pad 3", {}, "s.txt:3: gamepad pad is unplugged here"},
        {"@0 disconnect pad3\n@1 up pad3 0", {}, "s.txt:2: gamepad pad3 is unplugged here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Parse accepts the unplugged cases too. The error comes only from PadsPluggedInFromStart,
        // so this call stays outside the try.
        const InputScript script = InputScript::Parse(c.text, "s.txt");
        if (c.error == nullptr) {
            EXPECT_EQ(script.PadsPluggedInFromStart(), c.fromStart);
        } else {
            try {
                script.PadsPluggedInFromStart();
                ADD_FAILURE() << "no error";
            } catch (const ContentError& error) {
                EXPECT_THAT(error.what(), HasSubstr(c.error));
            }
        }
    }
}

}  // namespace
}  // namespace leapling
