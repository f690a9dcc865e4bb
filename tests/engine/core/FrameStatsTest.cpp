#include "engine/core/FrameStats.h"
#include "engine/render/StatsOverlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace leapling {
namespace {

using ::testing::HasSubstr;

// Runs `frames` frames, each drawing `drawCalls` calls and that many pixels, and finishes the run.
void RunFrames(FrameStats& stats, int frames, int64_t drawCalls) {
    for (int i = 0; i < frames; ++i) {
        stats.BeginFrame();
        { FrameStats::Scope timed(stats, FrameStats::Phase::Physics); }
        stats.Drawn().drawCalls += drawCalls;
        stats.Drawn().pixels += drawCalls;
        stats.EndFrame();
    }
}

TEST(FrameStatsTest, CountsEveryFrameOnceAndAveragesWhatWasDrawn) {
    FrameStats stats;
    EXPECT_EQ(stats.Total().frames, 0);
    RunFrames(stats, 3, 10);
    // The last frame waits for the next one's start to know its length, or for the end of the run.
    EXPECT_EQ(stats.Total().frames, 2);
    RunFrames(stats, 1, 30);
    stats.Finish();
    stats.Finish();
    const FrameStats::Summary total = stats.Total();
    EXPECT_EQ(total.frames, 4);
    EXPECT_DOUBLE_EQ(total.drawCalls, 15.0);
    EXPECT_DOUBLE_EQ(total.pixels, 15.0);
    EXPECT_LE(total.p50, total.p99);
    EXPECT_LE(total.p99, total.max);
    EXPECT_GT(total.framesPerSecond, 0.0);
    // The phases, "other" included, make up the time inside the frames.
    double phases = 0.0;
    for (const double mean : total.phaseMeans) phases += mean;
    EXPECT_NEAR(phases, total.workMean, 1e-9);
}

TEST(FrameStatsTest, RecentFiguresFollowTheLastFramesOnly) {
    FrameStats stats;
    RunFrames(stats, 600, 100);
    RunFrames(stats, 600, 4);
    stats.Finish();
    EXPECT_DOUBLE_EQ(stats.Recent().drawCalls, 4.0);
    EXPECT_LT(stats.Recent().frames, 600);
    EXPECT_DOUBLE_EQ(stats.Total().drawCalls, 52.0);
}

TEST(FrameStatsTest, TheReportAndTheOverlayNameEveryFigure) {
    FrameStats stats;
    RunFrames(stats, 5, 2);
    stats.Finish();
    const std::string report = stats.Report();
    for (const char* figure :
         {"frames: 5 in", "frames per second", "p50", "p99", "max", "physics", "updates", "routines", "animation",
          "drawing", "present", "2.0 draw calls", "sprites", "lights", "2 pixels filled"}) {
        EXPECT_THAT(report, HasSubstr(figure));
    }
    const std::vector<std::string> lines = StatsOverlay::Lines(stats.Recent());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], HasSubstr("fps"));
    EXPECT_THAT(lines[1], HasSubstr("physics"));
    EXPECT_THAT(lines[2], HasSubstr("2 draw calls"));
}

}  // namespace
}  // namespace leapling
