/*
 * Steps a test engine once and checks that it counted the frame.
 */
#include "support/TestEngine.h"

#include <gtest/gtest.h>

TEST(Smoke, EngineRunsAFrame) {
    auto engine = leapling::test::MakeEngine();
    engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine->GetTime().FrameCount(), 1);
}
