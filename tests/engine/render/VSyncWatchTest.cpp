/*
 * Feeds made-up frame lengths and a refresh rate to a watch and checks whether it still holds. The
 * first test walks a table, with a fresh watch for each row so that no count carries over. The
 * second shows that lost trust stays lost until Reset.
 */
#include "engine/render/VSyncWatch.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

// Frame lengths as a window sees them: a steady length, with a longer stall every `stallEvery` frames.
struct FrameRun {
    const char* name;
    int refreshRate;
    double frameSeconds;
    int stallEvery;  // 0: no stalls
    int frames;
    bool holding;
};

TEST(VSyncWatchTest, OnlyAStretchOfFramesFarQuickerThanTheDisplayEndsTrustInVerticalSync) {
    // Rows pin the edge: kStretch quick frames end trust, one fewer does not. At 144 Hz a period
    // is about 0.0069 s, so 0.003 s is under half of it.
    const FrameRun runs[] = {
        {"waiting for a 60 Hz display", 60, 1.0 / 60.0, 0, 2000, true},
        {"waiting for a 144 Hz display", 144, 1.0 / 144.0, 0, 2000, true},
        {"waiting for a 360 Hz display", 360, 1.0 / 360.0, 0, 2000, true},
        {"not waiting on a 60 Hz display", 60, 0.0005, 0, VSyncWatch::kStretch, false},
        {"not waiting, one frame short of a stretch", 60, 0.0005, 0, VSyncWatch::kStretch - 1, true},
        {"not waiting on a 144 Hz display", 144, 0.003, 0, VSyncWatch::kStretch, false},
        {"no rate to judge by", 0, 0.0004, 0, 2000, true},
        {"busy frames on a 60 Hz display that does not wait", 60, 0.006, 0, 2 * VSyncWatch::kStretch, false},
        {"quick frames between frequent stalls", 60, 0.0005, 5, 2000, true},
        {"quick frames between rare stalls", 60, 0.0005, 30, VSyncWatch::kStretch, false},
    };
    for (const FrameRun& run : runs) {
        SCOPED_TRACE(run.name);
        VSyncWatch watch;
        for (int frame = 1; frame <= run.frames; ++frame) {
            // Counting starts at 1, so stallEvery 5 stalls on frames 5, 10, 15, leaving runs of
            // four quick frames. Those never end trust, even over 2000 frames.
            const bool stall = run.stallEvery > 0 && frame % run.stallEvery == 0;
            watch.Observe(stall ? 0.02 : run.frameSeconds, run.refreshRate);
        }
        EXPECT_EQ(watch.Holding(), run.holding);
    }
}

TEST(VSyncWatchTest, ItIsTrustedAgainAfterAReset) {
    VSyncWatch watch;
    for (int frame = 0; frame < VSyncWatch::kStretch; ++frame) watch.Observe(0.0005, 60);
    ASSERT_FALSE(watch.Holding());
    // Once it does not hold, later frames (paced by the window itself) change nothing.
    for (int frame = 0; frame < 3 * VSyncWatch::kStretch; ++frame) watch.Observe(1.0 / 60.0, 60);
    EXPECT_FALSE(watch.Holding());
    watch.Reset();
    EXPECT_TRUE(watch.Holding());
}

}  // namespace
}  // namespace leapling
