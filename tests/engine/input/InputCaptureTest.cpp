// The visit capture: what it keeps outside a recording, what a recording holds, and its bound.

#include "engine/input/InputCapture.h"

#include "engine/input/InputNames.h"

#include <gtest/gtest.h>

#include <string>

namespace leapling {
namespace {

const int kRight = *InputNames::KeyFromName("Right");

// One frame as the engine delivers it: its events, then its start with the time step.
void Frame(InputCapture& capture, bool pressed) {
    if (pressed) capture.OnInputEvent(InputEvent::Key(kRight, true));
    capture.OnFrameStart(0.5);
}

TEST(InputCaptureTest, OutsideARecordingOnlyTheRunningFrameIsKeptSoARecordingCanBeginWithIt) {
    InputCapture capture;
    for (int frame = 0; frame < 100'000; ++frame) Frame(capture, frame % 7 == 0);
    EXPECT_FALSE(capture.Complete());
    EXPECT_EQ(capture.ScriptLines(), "");
    EXPECT_LE(capture.KeptLines(), 2u) << "a screen left for a long time costs nothing";

    Frame(capture, true);
    capture.Restart();  // during that frame
    Frame(capture, false);
    Frame(capture, true);
    EXPECT_TRUE(capture.Complete());
    EXPECT_EQ(capture.ScriptLines(),
              "@0 down key Right\n@0 dt 0.5\n"
              "@1 dt 0.5\n"
              "@2 down key Right\n@2 dt 0.5\n");

    capture.Stop();
    Frame(capture, true);
    EXPECT_FALSE(capture.Complete());
    EXPECT_EQ(capture.ScriptLines(), "");
}

TEST(InputCaptureTest, ARecordingPastItsLimitLetsGoOfItAndIsNoLongerComplete) {
    // About ten frames of text.
    InputCapture capture(100);
    Frame(capture, false);
    capture.Restart();
    int frames = 1;
    while (capture.Complete() && frames < 1000) {
        Frame(capture, true);
        ++frames;
    }
    EXPECT_FALSE(capture.Complete());
    EXPECT_LT(frames, 20);
    EXPECT_EQ(capture.ScriptLines(), "");

    // A new recording starts whole again, with the frame running now.
    capture.Restart();
    Frame(capture, false);
    EXPECT_TRUE(capture.Complete());
    EXPECT_EQ(capture.ScriptLines(), "@0 down key Right\n@0 dt 0.5\n@1 dt 0.5\n");
}

}  // namespace
}  // namespace leapling
