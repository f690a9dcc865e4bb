/*
 * Drives an engine frame by frame with chosen frame times and checks its clocks, physics steps,
 * random numbers and input playback. A component that counts OnPhysicsStep calls shows how game
 * time turns into steps, while the Time object shows the scaled, capped and real clocks. During a
 * playback the script's own steps replace the frame times passed in. Two tests make a new engine
 * for each case, because clocks and step counts carry over from frame to frame.
 */
#include "engine/core/Engine.h"

#include "engine/input/InputNames.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

// Counts physics steps and keeps the last frame's clocks.
class StepCounter : public Component {
public:
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
};

// A component type has to be registered with an engine before its world can add it, so the
// constructor does this before it creates the counter object.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        engine->GetTypes().Register<StepCounter>("StepCounter");
        counter = &engine->GetWorld().CreateObject("Counter").AddComponent<StepCounter>();
    }

    // Default member initialisers run before the constructor body, so the engine already exists
    // there. It owns the world that holds the counter; the raw pointer below is valid only as long
    // as this engine.
    std::unique_ptr<Engine> engine = test::MakeEngine();
    StepCounter* counter = nullptr;
};

TEST_F(EngineTest, FixedStepsFollowTheAccumulatedGameTime) {
    struct Case {
        const char* name;
        double frameTime;
        int frames;
        float timeScale;
        int expectedSteps;
    };
    // The first three cases cut the same second into different frame times and expect the same 50
    // steps, so one step covers 0.02 s of game time. At half speed 0.5 s of game time passes,
    // which gives 25.
    const Case cases[] = {
        {"one second at 60 fps", 1.0 / 60.0, 60, 1.0f, 50},
        {"one second at 144 fps", 1.0 / 144.0, 144, 1.0f, 50},
        {"one second at 30 fps", 1.0 / 30.0, 30, 1.0f, 50},
        {"half speed", 1.0 / 60.0, 60, 0.5f, 25},
        {"paused", 1.0 / 60.0, 60, 0.0f, 0},
        // A one-second stall counts as 0.3333 s of game time: 16 steps, the rest carried over.
        {"stall", 1.0, 1, 1.0f, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replacing the engine destroys the previous one with its world, so the type must be
        // registered again and the counter pointer set anew before use.
        engine = test::MakeEngine();
        engine->GetTypes().Register<StepCounter>("StepCounter");
        counter = &engine->GetWorld().CreateObject("Counter").AddComponent<StepCounter>();
        engine->GetTime().SetTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) engine->RunFrame(c.frameTime);
        EXPECT_EQ(counter->steps, c.expectedSteps);
        // Real time ignores both the scale and the cap: the paused case still reaches 1 s, and so
        // does the stall.
        EXPECT_NEAR(engine->GetTime().RealTime(), c.frameTime * c.frames, 1e-6);
    }
}

TEST_F(EngineTest, FrameTimesAreScaledCappedAndRealTimeRunsOn) {
    Time& time = engine->GetTime();
    engine->RunFrame(1.0);
    EXPECT_FLOAT_EQ(time.DeltaTime(), Time::kMaximumDeltaTime);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 1.0f);

    time.SetTimeScale(0.0f);
    engine->RunFrame(0.25);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.25f);
    // The paused second frame adds nothing to game time, so it stays at the first frame's capped
    // step, while real time grows to 1.0 + 0.25.
    EXPECT_NEAR(time.GameTime(), Time::kMaximumDeltaTime, 1e-6);
    EXPECT_NEAR(time.RealTime(), 1.25, 1e-6);
    EXPECT_EQ(time.FrameCount(), 2);
}

TEST_F(EngineTest, SeededRandomNumbersRepeatAndStayInTheClosedRange) {
    auto sequence = [](uint32_t seed) {
        Random random(seed);
        std::vector<float> values;
        for (int i = 0; i < 1000; ++i) values.push_back(random.Range(-2.0f, 3.0f));
        return values;
    };
    const std::vector<float> first = sequence(7);
    EXPECT_EQ(first, sequence(7));
    EXPECT_NE(first, sequence(8));
    for (float v : first) {
        EXPECT_GE(v, -2.0f);
        EXPECT_LE(v, 3.0f);
    }
    Random random(1);
    // A range whose ends are equal gives that value, for integers too, although their upper end is
    // otherwise left out.
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
    EXPECT_EQ(random.RangeInt(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        const int v = random.RangeInt(0, 3);
        EXPECT_TRUE(v >= 0 && v < 3);
    }
}

TEST_F(EngineTest, AnInputPlaybackTakesThePlayersPlaceWithItsOwnTimeStepsUntilItEndsOrAKeyIsPressed) {
    // The steps add up to 0.25 + 0.5 + 0.25 = 1 s. The script never releases Right, so letting it
    // go is left to the end of the playback.
    const InputScript script = InputScript::Parse("@0 dt 0.25\n@0 down key Right\n@1 dt 0.5\n@2 dt 0.25\n", "run");
    const InputEvent space = InputEvent::Key(*InputNames::KeyFromName("Space"), true);
    Input& input = engine->GetInput();
    engine->StartInputPlayback(script);
    for (int frame = 0; frame < 3; ++frame) {
        engine->RunFrame(1.0 / 60.0);
        EXPECT_TRUE(input.KeyHeld("Right")) << frame;
        EXPECT_EQ(engine->InputPlayback(), Engine::PlaybackState::Playing);
    }
    EXPECT_NEAR(engine->GetTime().RealTime(), 1.0, 1e-9) << "the recorded steps, not the ones passed";
    // The script covers frames 0 to 2, so it takes a fourth frame to report the end.
    engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine->InputPlayback(), Engine::PlaybackState::Finished);
    EXPECT_FALSE(input.KeyHeld("Right")) << "let go at the end";
    input.Feed(space);
    EXPECT_TRUE(input.KeyHeld("Space")) << "the player has the devices back";
    engine->StopInputPlayback();
    EXPECT_EQ(engine->InputPlayback(), Engine::PlaybackState::Idle);

    // Space was pressed above and never released; without the reset it could still count as held
    // in the check below.
    input.Reset();
    engine->StartInputPlayback(script);
    engine->RunFrame(1.0 / 60.0);
    input.Feed(space);
    EXPECT_FALSE(input.KeyHeld("Space")) << "held off while it plays";
    // The key press was fed between frames; the interruption is checked once the next frame has
    // run.
    engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine->InputPlayback(), Engine::PlaybackState::Interrupted);
    EXPECT_FALSE(input.KeyHeld("Right"));
}

// A level's solution names only its frame rate: played in the running game, each frame takes that rate's step
// (as the headless runner plays it) whatever the real frames take, unless the frame has its own step.
TEST_F(EngineTest, AnInputPlaybackWithAFrameRateStepsEachFrameWithoutItsOwnStepByThatRate) {
    struct Case {
        const char* script;
        double realStep;
        double expectedTime;  // after the script's three frames
    };
    // The second case mixes both rules: frames 0 and 2 take 1/30 s each and frame 1 its own 0.5 s.
    // The third names no rate, so three real steps of 0.1 s count.
    const Case cases[] = {
        {"fps 60\n@0 down key Right\n@2 up key Right\n", 0.1, 3.0 / 60.0},
        {"fps 30\n@0 down key Right\n@1 dt 0.5\n@2 up key Right\n", 0.1, 1.0 / 30.0 + 0.5 + 1.0 / 30.0},
        {"@0 down key Right\n@2 up key Right\n", 0.1, 0.3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.script);
        // The loop variable hides the namespace of the same name, but a name before :: is looked
        // up only among namespaces, types and templates, so this call still compiles.
        auto fresh = test::MakeEngine();
        fresh->StartInputPlayback(InputScript::Parse(test.script, "run"));
        for (int frame = 0; frame < 3; ++frame) fresh->RunFrame(test.realStep);
        EXPECT_NEAR(fresh->GetTime().RealTime(), test.expectedTime, 1e-6);
    }
}

}  // namespace
}  // namespace leapling
