/*
 * Checks that Lerp limits its factor to 0..1 for floats, vectors and colours, and that SmoothDamp
 * follows its spring, stops at the target and copes with a zero smooth time.
 */
#include "engine/math/Interpolation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace leapling {
namespace {

TEST(InterpolationTest, LerpClampsItsFactor) {
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 3.0f), 4.0f);
    EXPECT_EQ(Lerp(Vector3{0, 0, 0}, Vector3{2, 4, 6}, 0.5f), (Vector3{1, 2, 3}));
    EXPECT_EQ(Lerp(Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 2.0f), (Color{1, 1, 1, 1}));
}

TEST(InterpolationTest, SmoothDampFollowsTheSpringStepByStep) {
    // Reference values worked out in double precision from the spring formula.
    const float expected[][2] = {{0.0294714f, 2.9542307f}, {0.1134027f, 5.4546744f}, {0.2432547f, 7.5536093f}};
    Vector3 position;
    Vector3 velocity;
    // SmoothDamp updates velocity in place, so each step depends on the position and velocity left
    // by the one before.
    for (const auto& step : expected) {
        position = SmoothDamp(position, {10, 0, 0}, velocity, 0.5f, 0.02f);
        EXPECT_NEAR(position.x, step[0], 1e-5f);
        EXPECT_NEAR(velocity.x, step[1], 1e-4f);
        EXPECT_EQ(position.y, 0.0f);
    }
}

TEST(InterpolationTest, SmoothDampNeverPassesTheTargetAndSurvivesAZeroSmoothTime) {
    // Undamped, 1000 units/s would cover 20 units in 0.02 s, twice the way to the target. The step
    // must end exactly there with the velocity cleared.
    Vector3 velocity{1000, 0, 0};
    EXPECT_EQ(SmoothDamp({0, 0, 0}, {10, 0, 0}, velocity, 0.5f, 0.02f), (Vector3{10, 0, 0}));
    EXPECT_EQ(velocity, (Vector3{}));

    velocity = {};
    const Vector3 snapped = SmoothDamp({0, 0, 0}, {3, -4, 1}, velocity, 0.0f, 1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(snapped.x) && std::isfinite(velocity.x));
    EXPECT_NEAR(snapped.x, 3.0f, 1e-3f);
    EXPECT_NEAR(snapped.y, -4.0f, 1e-3f);
}

}  // namespace
}  // namespace leapling
