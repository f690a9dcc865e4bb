#include "engine/animation/Animator.h"

#include "engine/content/ContentError.h"
#include "support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace leapling {
namespace {

using test::Probe;

constexpr double kFrame = 1.0 / 60.0;

class AnimatorTest : public ::testing::Test {
protected:
    // An object with a Probe (animated fields, event receiver), a child "Body", and an animator.
    Animator& Make(const std::string& controllerName) {
        SceneObject& object = engine->GetWorld().CreateObject("Hero");
        probe = &object.AddComponent<Probe>();
        body = &engine->GetWorld().CreateObject("Body", &object.GetTransform());
        Animator& animator = object.AddComponent<Animator>();
        animator.SetController(controllerName);
        return animator;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame(kFrame);
    }

    std::unique_ptr<Engine> engine = test::MakeEngine();
    Probe* probe = nullptr;
    SceneObject* body = nullptr;
};

TEST_F(AnimatorTest, BoolParametersChooseTransitionsBothWays) {
    Animator& animator = Make("Hero");
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetBool("Walking", true);
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_TRUE(animator.GetBool("Walking"));
    Frames(3);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    animator.SetBool("Walking", false);
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetBool("NoSuchParameter", true);  // ignored
    EXPECT_FALSE(animator.GetBool("NoSuchParameter"));
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItFires) {
    Animator& animator = Make("Hero");
    animator.SetTrigger("JumpStart");
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    // Consumed: the any-state transition does not fire again, so the clip plays out and exits to Idle.
    Frames(16);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    Frames(30);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // A trigger set twice before it is used is still used once.
    animator.SetTrigger("JumpStart");
    animator.SetTrigger("JumpStart");
    Frames(17);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(probe->Bumps(), 2 + 200);  // two passes of the jump clip: Bump at its start, Add(100) at its end
}

TEST_F(AnimatorTest, EventsFireOncePerPassAndExitTimeWaitsForTheClip) {
    Animator& animator = Make("Hero");
    animator.SetTrigger("JumpStart");
    Frames(1);  // enters Jump
    Frames(1);
    EXPECT_EQ(probe->Bumps(), 1);  // the start event
    // 0.25 s clip: its end event fires in the frame that reaches 0.25 s, once, and exit time 1.0 leaves then.
    Frames(13);
    EXPECT_EQ(probe->Bumps(), 1);
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    Frames(2);
    EXPECT_EQ(probe->Bumps(), 101);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    // A looping clip fires its event once per loop: Run is 0.5 s with an event at 0.25 s.
    animator.SetBool("Walking", true);
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    Frames(60);
    EXPECT_EQ(probe->Bumps(), 101 + 2);
}

TEST_F(AnimatorTest, TracksAnimateFieldsTransformsAndActiveFlags) {
    Animator& animator = Make("Hero");
    Frames(15);  // 0.25 s into Idle
    EXPECT_NEAR(probe->speed, 2.5f, 1e-3f);
    EXPECT_NEAR(body->GetTransform().LocalPosition().y, 1.0f, 1e-3f);
    Frames(30);  // 0.75 s: the position track holds its last key
    EXPECT_NEAR(body->GetTransform().LocalPosition().y, 2.0f, 1e-3f);

    animator.SetBool("Walking", true);
    Frames(1);
    EXPECT_TRUE(body->IsActiveSelf());
    Frames(16);  // past 0.25 s into Run: the step track switched the body off
    EXPECT_FALSE(body->IsActiveSelf());

    animator.SetTrigger("JumpStart");
    Frames(1 + 8);  // half way through the 0.25 s jump
    EXPECT_NEAR(probe->tint.g, 0.5f, 0.05f);
    EXPECT_NEAR(probe->tint.r, 0.5f, 0.05f);
    EXPECT_EQ(probe->tint.a, 1.0f);  // "#FF000000" is opaque black: Tiled writes alpha first
}

TEST_F(AnimatorTest, SwitchingTheObjectBackOnStartsFromTheDefaultState) {
    Animator& animator = Make("Hero");
    animator.SetBool("Walking", true);
    Frames(2);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    animator.GetObject().SetActive(false);
    animator.SetBool("Walking", false);
    animator.GetObject().SetActive(true);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetEnabled(false);
    Frames(30);
    EXPECT_NEAR(probe->speed, 0.0f, 1e-6f);  // a switched-off animator plays nothing
}

TEST_F(AnimatorTest, UnscaledAnimatorsPlayWhileTheGameIsPaused) {
    Animator& menu = Make("Menu");
    menu.unscaledTime = true;
    engine->GetTime().SetTimeScale(0.0f);
    menu.SetTrigger("Close");
    Frames(1);
    EXPECT_EQ(menu.CurrentStateName(), "Closing");
    Frames(10);
    EXPECT_EQ(probe->Bumps(), 1);

    menu.unscaledTime = false;
    menu.SetController("Menu");
    menu.SetTrigger("Close");
    Frames(30);
    EXPECT_EQ(probe->Bumps(), 1);  // game time stands still
}

TEST_F(AnimatorTest, ATrackForAMissingChildIsLoggedAndSkipped) {
    Animator& animator = Make("GhostTrack");
    Frames(2);
    EXPECT_EQ(animator.CurrentStateName(), "Only");
    bool logged = false;
    for (const GameEvent& event : engine->GetEvents().Events()) {
        logged = logged || (event.type == "log" && event.name.find("Missing/active") != std::string::npos);
    }
    EXPECT_TRUE(logged);
}

TEST_F(AnimatorTest, BrokenAnimatorFilesNameTheFileAndTheProblem) {
    struct Case {
        const char* file;
        const char* problem;
    };
    const Case cases[] = {
        {"UnknownState", "no state named B"},           {"UnknownParameter", "no parameter named Nope"},
        {"UnknownField", "Probe has no field nothing"}, {"WrongValue", "expected a number"},
        {"UnknownKey", "unknown key \"speed\""},        {"Malformed", "malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path =
            std::filesystem::path(LEAPLING_TEST_FIXTURES) / "animators" / "broken" / (std::string(c.file) + ".json");
        try {
            AnimatorController::Load(path, engine->GetTypes());
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(path.filename().string()));
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.problem));
        }
    }
}

}  // namespace
}  // namespace leapling
