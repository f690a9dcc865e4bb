/*
 * Checks when routines start, resume and stop, by comparing the calls that Stepper notes with an
 * expected list. The fixture builds an engine with one object "S" and clears the event log, so a
 * test sees only what it causes itself. StartRoutine runs the body up to its first wait at once;
 * later steps come from Frames, which advances the engine at 60 frames per second. Frames count
 * from 0, so the number after "@" is the zero-based frame of the resume.
 */
#include "engine/core/RoutineScheduler.h"

#include "support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace leapling {
namespace {

using test::Calls;
using ::testing::ElementsAre;

// Routines that note each step, with the frame they ran in.
class Stepper : public Component {
public:
    void Note(const std::string& what) { test::Note(*this, what); }

    // The name is taken by value because the body resumes after the caller's temporary string is
    // gone; a reference parameter would dangle at the note after the wait.
    Routine Waits(std::string name, double seconds, bool real) {
        Note(name + ":begin");
        if (real) {
            co_await WaitRealSeconds{seconds};
        } else {
            co_await WaitSeconds{seconds};
        }
        Note(name + ":end@" + std::to_string(GetEngine().GetTime().FrameCount()));
    }

    // Each note comes before its wait, so the last one is followed by one more resume that only
    // leaves the loop. With 3 times, "0" is noted at the start, "1" and "2" in the next two
    // frames, and the routine ends in the third.
    Routine Counts(std::string name, int times) {
        for (int i = 0; i < times; ++i) {
            Note(name + ":" + std::to_string(i));
            co_await NextFrame{};
        }
    }

    Routine NeverWaits() {
        Note("done at once");
        // The co_return is what makes this body a coroutine, since it has no co_await.
        co_return;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() {
        engine->GetTypes().Register<Stepper>("Stepper");
        stepper = &engine->GetWorld().CreateObject("S").AddComponent<Stepper>();
        test::ClearEvents(*engine);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame(1.0 / 60.0);
    }

    std::unique_ptr<Engine> engine = test::MakeEngine();
    Stepper* stepper = nullptr;
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndScaledWaitsEndOnTheExactFrame) {
    stepper->StartRoutine(stepper->Waits("a", 0.1, false));
    EXPECT_THAT(Calls(*engine), ElementsAre("S.a:begin"));
    Frames(7);
    // Started before frame 0 at game time 0; 0.1 s have passed at the end of frame 5.
    EXPECT_THAT(Calls(*engine), ElementsAre("S.a:begin", "S.a:end@5"));
}

// At 1/60 s a frame, 0.05 s takes three frames. The real wait ends in frame 2; the scaled one
// gains nothing in frames 0 to 9 and then needs frames 10, 11 and 12.
TEST_F(RoutineTest, ScaledWaitsHoldAtTimeScaleZeroWhileRealWaitsRunOn) {
    engine->GetTime().SetTimeScale(0.0f);
    stepper->StartRoutine(stepper->Waits("game", 0.05, false));
    stepper->StartRoutine(stepper->Waits("real", 0.05, true));
    Frames(10);
    EXPECT_THAT(Calls(*engine), ElementsAre("S.game:begin", "S.real:begin", "S.real:end@2"));
    engine->GetTime().SetTimeScale(1.0f);
    Frames(4);
    EXPECT_THAT(Calls(*engine).back(), "S.game:end@12");
}

TEST_F(RoutineTest, EachStartIsIndependentAndOneCanBeStopped) {
    RoutineHandle first = stepper->StartRoutine(stepper->Counts("x", 3));
    RoutineHandle second = stepper->StartRoutine(stepper->Counts("x", 3));
    EXPECT_TRUE(first.IsRunning());
    Frames(1);
    // By now both routines have noted 0 and 1, so the single "S.x:2" in the expected list can only
    // be the second routine's.
    stepper->StopRoutine(first);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    Frames(3);
    EXPECT_THAT(Calls(*engine), ElementsAre("S.x:0", "S.x:0", "S.x:1", "S.x:1", "S.x:2"));
    EXPECT_FALSE(second.IsRunning());
    // A routine that finishes inside StartRoutine still yields a handle, one that already reads as
    // not running.
    EXPECT_FALSE(stepper->StartRoutine(stepper->NeverWaits()).IsRunning());
}

TEST_F(RoutineTest, StopAllEndsOnlyThatComponentsRoutines) {
    Stepper& other = engine->GetWorld().CreateObject("O").AddComponent<Stepper>();
    test::ClearEvents(*engine);
    stepper->StartRoutine(stepper->Counts("mine", 5));
    other.StartRoutine(other.Counts("theirs", 2));
    stepper->StopAllRoutines();
    Frames(3);
    EXPECT_THAT(Calls(*engine), ElementsAre("S.mine:0", "O.theirs:0", "O.theirs:1"));
    EXPECT_EQ(engine->GetRoutines().RunningCount(), 0u);
}

// The handle is read after the victim may have been freed, so it must answer without the
// component. The last case shows that switching an object back on does not revive its routines.
TEST_F(RoutineTest, NoResumeOnceTheComponentOrObjectIsGoneOrInactive) {
    struct Case {
        const char* name;
        void (*end)(Stepper&);
    };
    const Case cases[] = {
        {"component destroyed", [](Stepper& s) { s.GetObject().GetWorld().Destroy(s); }},
        {"object destroyed", [](Stepper& s) { s.GetObject().Destroy(); }},
        {"parent deactivated", [](Stepper& s) { s.GetTransform().Parent()->Owner().SetActive(false); }},
        {"object deactivated and back",
         [](Stepper& s) {
             s.GetObject().SetActive(false);
             s.GetObject().SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World& world = engine->GetWorld();
        SceneObject& parent = world.CreateObject("Parent");
        Stepper& victim = world.CreateObject("V", &parent.GetTransform()).AddComponent<Stepper>();
        test::ClearEvents(*engine);
        RoutineHandle handle = victim.StartRoutine(victim.Counts("v", 10));
        c.end(victim);
        Frames(3);
        EXPECT_THAT(Calls(*engine), ::testing::Contains("V.v:0"));
        EXPECT_THAT(Calls(*engine), ::testing::Not(::testing::Contains("V.v:1")));
        EXPECT_FALSE(handle.IsRunning());
        // Clears away the parent and what is left beneath it, so the next case starts without this
        // one's objects.
        parent.Destroy();
    }
}

TEST_F(RoutineTest, AnInactiveObjectStartsNoRoutine) {
    stepper->GetObject().SetActive(false);
    EXPECT_FALSE(stepper->StartRoutine(stepper->Counts("never", 2)).IsRunning());
    EXPECT_TRUE(Calls(*engine).empty());
}

}  // namespace
}  // namespace leapling
