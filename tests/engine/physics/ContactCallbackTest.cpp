#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsProbe.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace leapling {
namespace {

using test::AddBox;
using test::PhysicsProbe;
using test::StepPhysics;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The probe's calls of one frame, without the engine's own hooks.
std::vector<std::string> Callbacks(Engine& engine, int64_t frame) {
    std::vector<std::string> calls;
    for (const std::string& call : test::CallsInFrame(engine, frame)) {
        if (call.find('(') != std::string::npos) calls.push_back(call);
    }
    return calls;
}

// A player box gliding right at 10 units/s through a 1 x 1 coin trigger at x = 5, both with probes.
struct CoinRun {
    std::unique_ptr<Engine> engine = test::MakePhysicsEngine();
    SceneObject& player = AddBox(*engine, "Player", test::Box().At(2, 0));
    SceneObject& coin = AddBox(*engine, "Coin", test::Box().At(5, 0).Static().Trigger());
    PhysicsProbe& playerProbe = player.AddComponent<PhysicsProbe>();
    PhysicsProbe& coinProbe = coin.AddComponent<PhysicsProbe>();

    CoinRun() { player.GetComponent<Rigidbody2D>()->SetVelocity({10, 0}); }
    int64_t Frame() const { return engine->GetTime().FrameCount(); }
    // Steps until the player's probe hears of the coin; the frame it did.
    int64_t StepUntilOverlap() {
        for (int i = 0; i < 100; ++i) {
            StepPhysics(*engine);
            if (!Callbacks(*engine, Frame() - 1).empty()) return Frame() - 1;
        }
        ADD_FAILURE() << "never overlapped";
        return -1;
    }
};

TEST(ContactCallbackTest, OverlapBeginsOnceStaysEveryStepAndEndsOnceOnBothSides) {
    CoinRun run;
    const int64_t began = run.StepUntilOverlap();
    EXPECT_THAT(Callbacks(*run.engine, began), ElementsAre("Player.OverlapBegin(Coin)", "Coin.OverlapBegin(Player)"));
    int stays = 0;
    int64_t ended = -1;
    for (int64_t frame = began + 1; frame < began + 40 && ended < 0; ++frame) {
        StepPhysics(*run.engine);
        const std::vector<std::string> calls = Callbacks(*run.engine, frame);
        if (calls == std::vector<std::string>{"Player.OverlapStay(Coin)", "Coin.OverlapStay(Player)"}) {
            ++stays;
        } else {
            EXPECT_THAT(calls, ElementsAre("Player.OverlapEnd(Coin)", "Coin.OverlapEnd(Player)")) << frame;
            ended = frame;
        }
    }
    // The boxes overlap over 2 units of travel: 0.2 s, 10 steps, give or take Box2D's margins.
    EXPECT_GE(stays, 8);
    EXPECT_LE(stays, 11);
    EXPECT_EQ(ended, began + stays + 1);
    StepPhysics(*run.engine, 5);
    for (int64_t frame = ended + 1; frame < run.Frame(); ++frame) {
        EXPECT_THAT(Callbacks(*run.engine, frame), IsEmpty());
    }
}

// The player's 1-unit box glides through three triggers and, in one step, enters the third while it leaves the
// first inside the long second one: that step reports the begins, then the continued overlaps, then the ends.
TEST(ContactCallbackTest, OneStepReportsBeginsThenContinuedOverlapsThenEnds) {
    auto engine = test::MakePhysicsEngine();
    SceneObject& player = AddBox(*engine, "Player", test::Box().At(4.4f, 0));
    player.AddComponent<PhysicsProbe>();
    player.GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    AddBox(*engine, "Left", test::Box().At(4.1f, 0).Static().Trigger());             // ends at 4.6
    AddBox(*engine, "Long", test::Box().At(5.5f, 0).Size(5, 1).Static().Trigger());  // 3 to 8
    AddBox(*engine, "Right", test::Box().At(6.1f, 0).Static().Trigger());            // starts at 5.6
    for (int step = 0; step < 12; ++step) {
        StepPhysics(*engine);
        const std::vector<std::string> calls = Callbacks(*engine, engine->GetTime().FrameCount() - 1);
        if (std::find(calls.begin(), calls.end(), "Player.OverlapBegin(Right)") == calls.end()) continue;
        EXPECT_THAT(calls,
                    ElementsAre("Player.OverlapBegin(Right)", "Player.OverlapStay(Long)", "Player.OverlapEnd(Left)"));
        return;
    }
    ADD_FAILURE() << "the player never reached the right trigger";
}

TEST(ContactCallbackTest, SwitchingATriggerOffEndsItsOverlaps) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> switchOff;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"collider disabled",
         [](SceneObject& coin) { coin.GetComponent<Collider2D>()->SetEnabled(false); },
         {"Player.OverlapEnd(Coin)", "Coin.OverlapEnd(Player)"}},
        {"object deactivated", [](SceneObject& coin) { coin.SetActive(false); }, {"Player.OverlapEnd(Coin)"}},
        {"object destroyed", [](SceneObject& coin) { coin.Destroy(); }, {"Player.OverlapEnd(Coin)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoinRun run;
        run.StepUntilOverlap();
        StepPhysics(*run.engine);
        test::ClearEvents(*run.engine);
        c.switchOff(run.coin);  // between steps: told at once
        EXPECT_EQ(Callbacks(*run.engine, run.Frame()), c.told);
        test::ClearEvents(*run.engine);
        StepPhysics(*run.engine, 3);
        EXPECT_THAT(Callbacks(*run.engine, run.Frame() - 1), IsEmpty());
        EXPECT_THAT(Callbacks(*run.engine, run.Frame() - 3), IsEmpty());
    }
}

TEST(ContactCallbackTest, ContactBeginsWithWorldPointsAndNormalsToBothBodiesObjects) {
    auto engine = test::MakePhysicsEngine();
    AddBox(*engine, "Ground", test::Box().Size(10, 1).Static()).AddComponent<PhysicsProbe>();
    // The crate's collider is on a child: its own object and the body's object both hear of it.
    SceneObject& crate = engine->GetWorld().CreateObject("Crate");
    crate.GetTransform().SetPosition({1, 2, 0});
    crate.AddComponent<Rigidbody2D>();
    auto& crateProbe = crate.AddComponent<PhysicsProbe>();
    SceneObject& shell = engine->GetWorld().CreateObject("Shell", &crate.GetTransform());
    shell.AddComponent<BoxCollider2D>();
    auto& shellProbe = shell.AddComponent<PhysicsProbe>();
    shellProbe.SetEnabled(false);  // switched-off components are told too

    int64_t landed = -1;
    for (int i = 0; i < 100 && landed < 0; ++i) {
        StepPhysics(*engine);
        const int64_t frame = engine->GetTime().FrameCount() - 1;
        if (!Callbacks(*engine, frame).empty()) landed = frame;
    }
    EXPECT_THAT(Callbacks(*engine, landed),
                ElementsAre("Ground.ContactBegin(Shell)", "Shell.ContactBegin(Ground)", "Crate.ContactBegin(Ground)"));
    const Contact& contact = crateProbe.lastContact;
    EXPECT_EQ(contact.collider, shell.GetComponent<Collider2D>());
    ASSERT_EQ(contact.pointCount, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(contact.points[static_cast<size_t>(i)].y, 0.5f, 0.05f);
        EXPECT_NEAR(std::abs(contact.points[static_cast<size_t>(i)].x - 1.0f), 0.5f, 0.05f);
    }
    EXPECT_NEAR(contact.normal.y, 1.0f, 1e-5f);  // the ground pushes the crate up
    const Contact& groundSide = engine->GetWorld().FindObject("Ground")->GetComponent<PhysicsProbe>()->lastContact;
    EXPECT_NEAR(groundSide.normal.y, -1.0f, 1e-5f);
    StepPhysics(*engine, 10);  // resting: no more begins
    EXPECT_THAT(Callbacks(*engine, engine->GetTime().FrameCount() - 1), IsEmpty());
}

TEST(ContactCallbackTest, CallbacksMayDestroyMoveCreateAndSwitchOffAnything) {
    auto engine = test::MakePhysicsEngine();
    SceneObject& player = AddBox(*engine, "Player", test::Box().At(0, 0));
    player.AddComponent<PhysicsProbe>();
    player.GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    // Three coins in a row: the first destroys itself; the second throws the player back and builds a wall that
    // destroys whatever touches it; the third is never reached.
    for (int i = 0; i < 3; ++i) {
        const Vector2 at{2.0f + 1.5f * static_cast<float>(i), 0.0f};
        AddBox(*engine, "Coin" + std::to_string(i), test::Box().At(at).Static().Trigger()).AddComponent<PhysicsProbe>();
    }
    auto& first = *engine->GetWorld().FindObject("Coin0")->GetComponent<PhysicsProbe>();
    first.onEvent = [](PhysicsProbe& self, const std::string& callback, Collider2D&) {
        if (callback == "OverlapBegin") self.GetObject().Destroy();
    };
    auto& second = *engine->GetWorld().FindObject("Coin1")->GetComponent<PhysicsProbe>();
    second.onEvent = [](PhysicsProbe& self, const std::string& callback, Collider2D& other) {
        if (callback != "OverlapBegin") return;
        other.GetComponent<Rigidbody2D>()->SetPosition({-10, 0});
        SceneObject& wall = AddBox(self.GetEngine(), "Wall", test::Box().At(-8, 0).Static());
        wall.AddComponent<PhysicsProbe>().onEvent = [](PhysicsProbe&, const std::string& what, Collider2D& by) {
            if (what == "ContactBegin") by.GetObject().Destroy();
        };
    };
    test::ClearEvents(*engine);
    StepPhysics(*engine, 60);
    const std::vector<std::string> calls = test::Calls(*engine);
    auto has = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
    EXPECT_TRUE(has("Coin0.OverlapBegin(Player)"));
    EXPECT_TRUE(has("Player.OverlapEnd(Coin0)"));   // told when Coin0 went
    EXPECT_FALSE(has("Coin0.OverlapEnd(Player)"));  // destroyed: not told
    EXPECT_TRUE(has("Coin1.OverlapBegin(Player)"));
    EXPECT_TRUE(has("Player.OverlapEnd(Coin1)"));  // moved away
    EXPECT_FALSE(has("Player.OverlapBegin(Coin2)"));
    EXPECT_TRUE(has("Wall.ContactBegin(Player)"));
    EXPECT_TRUE(has("Wall.ContactEnd(Player)"));
    EXPECT_EQ(engine->GetWorld().FindObject("Player"), nullptr);
    EXPECT_EQ(engine->GetWorld().ObjectCount(), 3u);  // Coin1, Coin2, Wall
}

}  // namespace
}  // namespace leapling
