/*
 * Checks three ways of feeding virtual input: named axes, named buttons, and a stick that drives
 * the "Horizontal" and "Vertical" axes. Axis and stick values read back at once, and so does a
 * button's held state, but presses and releases are checked only after BeginFrame. Each test
 * builds its own VirtualInput, so no state passes between tests.
 */
#include "engine/input/VirtualInput.h"

#include <gtest/gtest.h>

#include <cmath>

namespace leapling {
namespace {

TEST(VirtualInputTest, AxesAreClampedAndReadZeroUntilSet) {
    VirtualInput virtualInput;
    EXPECT_FLOAT_EQ(virtualInput.Axis("Horizontal"), 0.0f);
    virtualInput.SetVirtualAxis("Horizontal", 0.5f);
    EXPECT_FLOAT_EQ(virtualInput.Axis("Horizontal"), 0.5f);
    virtualInput.SetVirtualAxis("Horizontal", -3.0f);
    EXPECT_FLOAT_EQ(virtualInput.Axis("Horizontal"), -1.0f);
    // NaN fails every comparison, so a plain range clamp could let it through; it has to read as 0
    // instead.
    virtualInput.SetVirtualAxis("Vertical", NAN);
    EXPECT_FLOAT_EQ(virtualInput.Axis("Vertical"), 0.0f);
    virtualInput.SetVirtualAxisZero("Horizontal");
    EXPECT_FLOAT_EQ(virtualInput.Axis("Horizontal"), 0.0f);
}

TEST(VirtualInputTest, AButtonSetDuringAFrameGoesDownInTheNextOneOnly) {
    VirtualInput virtualInput;
    virtualInput.SetVirtualButton("Jump", true);
    EXPECT_TRUE(virtualInput.ButtonHeld("Jump"));
    EXPECT_FALSE(virtualInput.ButtonDown("Jump"));
    virtualInput.BeginFrame();
    EXPECT_TRUE(virtualInput.ButtonDown("Jump"));
    virtualInput.SetVirtualButton("Jump", true);
    virtualInput.BeginFrame();
    EXPECT_FALSE(virtualInput.ButtonDown("Jump")) << "setting a held button again is no new press";
    virtualInput.SetVirtualButton("Jump", false);
    virtualInput.BeginFrame();
    EXPECT_TRUE(virtualInput.ButtonUp("Jump"));
    EXPECT_FALSE(virtualInput.ButtonHeld("Jump"));
    // A name that was never set reads as not held.
    EXPECT_FALSE(virtualInput.ButtonHeld("Dash"));
}

TEST(VirtualInputTest, TheStickMeasuresFromItsMovableCentreAndStaysWithinOne) {
    VirtualInput virtualInput;
    virtualInput.SetStickRadius(0.1f);
    struct Case {
        const char* what;
        Vector2 centre;
        Vector2 point;
        float horizontal;
        float vertical;
    };
    const float diagonal = std::sqrt(0.5f);
    // Deflection is the offset from the centre divided by the radius, with y flipped because
    // screen y grows downwards: 0.05 / 0.1 gives 0.5. The far diagonal is off by (0.2, 0.2), or
    // (2, 2) radii, and is shortened to length 1 as a whole, giving about (0.707, -0.707) rather
    // than (1, -1).
    const Case cases[] = {
        {"at the centre", {0.2f, 0.8f}, {0.2f, 0.8f}, 0.0f, 0.0f},
        {"half right", {0.2f, 0.8f}, {0.25f, 0.8f}, 0.5f, 0.0f},
        {"up the screen is up", {0.2f, 0.8f}, {0.2f, 0.7f}, 0.0f, 1.0f},
        {"far right is clamped", {0.2f, 0.8f}, {0.6f, 0.8f}, 1.0f, 0.0f},
        {"far diagonal keeps its direction", {0.2f, 0.8f}, {0.4f, 1.0f}, diagonal, -diagonal},
        {"the centre moved under the finger", {0.6f, 0.8f}, {0.6f, 0.8f}, 0.0f, 0.0f},
        {"the same point from a moved centre", {0.65f, 0.8f}, {0.6f, 0.8f}, -0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        virtualInput.SetStickCentre(c.centre);
        EXPECT_EQ(virtualInput.StickCentre(), c.centre);
        virtualInput.MoveStick(c.point);
        EXPECT_NEAR(virtualInput.Axis("Horizontal"), c.horizontal, 1e-5f);
        EXPECT_NEAR(virtualInput.Axis("Vertical"), c.vertical, 1e-5f);
    }
    virtualInput.ReleaseStick();
    EXPECT_FLOAT_EQ(virtualInput.Axis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(virtualInput.Axis("Vertical"), 0.0f);

    virtualInput.SetStickRadius(0.0f);
    // The centre is still (0.65, 0.8) from the last case, so this point lies slightly to its
    // right.
    virtualInput.MoveStick({0.66f, 0.8f});
    EXPECT_FLOAT_EQ(virtualInput.Axis("Horizontal"), 1.0f) << "a stick without size deflects fully";
}

}  // namespace
}  // namespace leapling
