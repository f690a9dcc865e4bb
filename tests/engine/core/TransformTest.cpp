/*
 * Checks the arithmetic that links a Transform's local placement to its world placement, using
 * small hand-computable positions and quarter turns. Tests place objects in a fresh World, set
 * values in one space and read them back in the other through ExpectNear, which allows for float
 * rounding. A local point is scaled, then rotated, then moved by the parent's position; the
 * inverse runs those steps backwards.
 */
#include "engine/core/Transform.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = test::MakeEngine();
    // Bound to the engine's world, so it must stay declared after the engine: members are
    // initialised in declaration order.
    World& world = engine->GetWorld();
};

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale) {
    Transform& parent = world.CreateObject("Parent").GetTransform();
    parent.SetPosition({2, 0, 0});
    parent.SetEulerAngles({0, 0, 90});
    parent.SetLocalScale({2, 2, 1});
    Transform& child = world.CreateObject("Child", &parent).GetTransform();
    child.SetLocalPosition({1, 0, 0});

    // Local (1, 0, 0) doubles to (2, 0, 0), turns 90 degrees to (0, 2, 0) and moves by the
    // parent's (2, 0, 0).
    ExpectNear(child.Position(), {2, 2, 0});
    ExpectNear(child.InverseTransformPoint({2, 2, 0}), {0, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 1});
    ExpectNear(child.EulerAngles(), {0, 0, 90});

    // Setting a world position rewrites the local one: (0, 0, 0) lies at (-2, 0, 0) from the
    // parent, turns back to (0, 2, 0) and halves to (0, 1, 0).
    child.SetPosition({0, 0, 0});
    ExpectNear(child.LocalPosition(), {0, 1, 0});
    // The stored local (0, 1, 0) now gives (0, 2, 0), then (-2, 0, 0), then (3, 5, 0).
    parent.SetPosition({5, 5, 0});
    ExpectNear(child.Position(), {3, 5, 0});
}

TEST_F(TransformTest, UpAndRightAxesFollowTheRotation) {
    struct Case {
        Vector3 euler;
        Vector3 up;
        Vector3 right;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {{0, 0, 90}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, -45}, {0.70710677f, 0.70710677f, 0}, {0.70710677f, -0.70710677f, 0}},
        // A walker turned about the vertical axis faces the other way.
        {{0, 180, 0}, {0, 1, 0}, {-1, 0, 0}},
    };
    Transform& t = world.CreateObject("Turned").GetTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        t.SetEulerAngles(c.euler);
        ExpectNear(t.Up(), c.up);
        ExpectNear(t.Right(), c.right);
    }
}

TEST_F(TransformTest, EulerAnglesReadBackAsSet) {
    const Vector3 angles[] = {{0, 0, 30}, {0, 180, 0}, {10, 20, 30}, {45, 0, 270}, {300, 100, 5}};
    for (const Vector3& set : angles) {
        const Quaternion q = Quaternion::Euler(set);
        const Quaternion back = Quaternion::Euler(q.EulerAngles());
        // The same rotation (angles may be written another way, e.g. 100 about y as 180-100 with x and z flipped).
        for (const Vector3& v : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) ExpectNear(back * v, q * v);
    }
    // These two compare the angles themselves: a small pitch and yaw read back unchanged, while
    // -90 comes back as 270.
    ExpectNear(Quaternion::Euler({10, 20, 30}).EulerAngles(), {10, 20, 30});
    ExpectNear(Quaternion::Euler({0, 0, -90}).EulerAngles(), {0, 0, 270});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementAndRefusesCycles) {
    Transform& a = world.CreateObject("A").GetTransform();
    a.SetPosition({10, 0, 0});
    a.SetEulerAngles({0, 0, 90});
    Transform& b = world.CreateObject("B").GetTransform();
    b.SetPosition({1, 2, 0});

    // By default the world placement is kept, so the local one becomes (2, 9, 0): the offset (-9,
    // 2, 0) turned back by 90 degrees.
    b.SetParent(&a);
    ExpectNear(b.Position(), {1, 2, 0});
    ExpectNear(b.EulerAngles(), {0, 0, 0});
    EXPECT_EQ(a.Find("B"), &b);

    a.SetParent(&b);  // would make a loop
    EXPECT_EQ(a.Parent(), nullptr);

    b.SetParent(nullptr, false);
    EXPECT_TRUE(a.Children().empty());
    ExpectNear(b.Position(), {2, 9, 0});  // its local placement under A now reads as a world placement
}

}  // namespace
}  // namespace leapling
