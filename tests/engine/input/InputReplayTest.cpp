/*
 * Checks that recorded or scripted input drives the game the same way each time it is played.
 * InputMover turns input and frame time into a position and log lines, so a lost event, a shifted
 * frame or a wrong time step changes the run report. One test feeds events to a live Engine with
 * an InputRecorder listening, replays the recording through RunHeadless and compares the two
 * reports as text. The others write short scripts and read the start line, the logged frames and
 * the frame count back from the report.
 */
#include "engine/content/SceneManager.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/RunReport.h"
#include "engine/input/InputRecorder.h"
#include "engine/reflect/TypeBuilder.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

namespace leapling {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Json = nlohmann::json;

const std::filesystem::path kRoot = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "input";

// Moves by the device input times the frame time and logs what it is given, so where it ends up depends on every
// event and on each frame's time step.
class InputMover : public Component {
public:
    float speed = 3.0f;

    static void Reflect(TypeBuilder<InputMover>& type) {
        // Both names go through the type's description; the report lists "jumps" among the
        // component's values, which is how the tests read the private counter.
        type.Field("speed", &InputMover::speed).State("jumps", &InputMover::jumps_);
    }

    // One line captures what a run starts with: the pads plugged in, the first number drawn from
    // the seeded generator and the first frame's time step. The tests compare it to see which seed
    // and frame rate were used.
    void OnStart() override {
        Engine& engine = GetEngine();
        std::string pads;
        for (const std::string& name : engine.GetInput().GamepadNames()) pads += " [" + name + "]";
        engine.Log("start" + pads + " random " + std::to_string(engine.GetRandom().RangeInt(0, 1000000)) + " dt " +
                   std::to_string(engine.GetTime().DeltaTime()));
    }

    void OnFrame() override {
        Engine& engine = GetEngine();
        Input& input = engine.GetInput();
        // Movement is scaled by the frame time, so the same keys held over different time steps
        // end at a different position.
        const float step = speed * engine.GetTime().DeltaTime();
        Vector3 position = GetTransform().Position();
        position.x += input.Axis("Horizontal") * step;
        position.y += input.AxisRaw("Vertical") * step;
        GetTransform().SetPosition(position);
        if (input.ButtonDown("Jump")) {
            ++jumps_;
            engine.Log("jump at " + std::to_string(position.x));
        }
        for (const Touch& touch : input.Touches()) {
            // A resting finger is reported in each frame; skipping it keeps the log to actual
            // changes.
            if (touch.phase != TouchPhase::Stationary) engine.Log("touch " + std::to_string(touch.position.x));
        }
        if (input.MouseButtonDown(0)) engine.Log("click " + std::to_string(input.MousePosition().y));
    }

private:
    int jumps_ = 0;
};

void RegisterMover(TypeRegistry& types) { types.Register<InputMover>("InputMover"); }

class InputReplayTest : public ::testing::Test {
protected:
    // The headless runner's report of the Mover scene played with `options`.
    std::string Replay(HeadlessOptions options) {
        // Scene, tracked objects and report file are set here and replace whatever the caller
        // passed; the other options go through untouched.
        options.scene = "Mover";
        options.tracked = {"Mover"};
        options.reportFile = (work / "replay.json").string();
        GameHooks game;
        game.registerTypes = RegisterMover;
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns a string. After a failed run the caller still goes on with whatever the
        // file holds.
        EXPECT_EQ(RunHeadless(options, game, kRoot), 0);
        return test::ReadFile(work / "replay.json");
    }

    std::string ReplayScript(const std::string& script, HeadlessOptions options) {
        // The unnamed stream closes at the end of the statement, so the script is complete before
        // the runner opens it.
        std::ofstream(work / "script.txt") << script;
        options.inputFile = (work / "script.txt").string();
        return Replay(std::move(options));
    }

    test::TempFolder work{"replay"};
};

TEST_F(InputReplayTest, ARecordingWithVaryingFrameTimesReplaysToTheSameEndState) {
    using T = InputEventType;
    // Events by the frame they are fed before. The entry for frame 8 presses and releases Space
    // within one frame, which must still count as a press, and the pad is unplugged in frame 38
    // while its stick is still off centre.
    const std::map<int, std::vector<InputEvent>> schedule = {
        {0, {InputEvent::PadConnected(0, "Test Pad")}},
        {2, {InputEvent::Key(26, true)}},  // W, by scancode as SDL delivers it
        {3, {InputEvent::Key(7, true)}},   // D
        {5, {InputEvent::Key(44, true)}},  // Space
        {6, {InputEvent::Key(44, false)}},
        {8, {InputEvent::Key(44, true), InputEvent::Key(44, false), InputEvent::Key(26, false)}},
        {12, {InputEvent::Touch(T::TouchDown, 4, {0.3f, 0.6f})}},
        {14, {InputEvent::Touch(T::TouchMoved, 4, {0.35f, 0.55f})}},
        {16, {InputEvent::Touch(T::TouchUp, 4, {0.4f, 0.5f})}},
        {20, {InputEvent::Key(7, false), InputEvent::Key(4, true)}},  // D up, A down: the axis snaps
        {25, {InputEvent::PadAxisMove(0, PadAxis::LeftX, 0.73f), InputEvent::PadAxisMove(0, PadAxis::LeftY, 0.9f)}},
        {30, {InputEvent::Key(4, false), InputEvent::PadButtonChange(0, 0, true)}},
        {33, {InputEvent::PadButtonChange(0, 0, false), InputEvent::PadAxisMove(0, PadAxis::LeftX, -0.41f)}},
        {38, {InputEvent::PadDisconnected(0)}},
        {41, {InputEvent::MouseMove({0.5f, 0.25f}), InputEvent::MouseButton(0, true)}},
        {42, {InputEvent::MouseButton(0, false)}},
    };
    // Uneven steps, repeated six times over the 48 frames, so that a replay has to take each
    // frame's length from the recording.
    const double frameTimes[] = {0.0131, 0.0167, 0.0213, 0.0089, 0.0334, 0.0178, 0.0402, 0.0151};

    EngineSetup setup;
    setup.assetsRoot = kRoot;
    setup.project = ProjectSettings::Load(kRoot / "project.json");
    setup.seed = 4242;
    setup.recordEvents = true;
    // Swallows the engine's log output; the log lines are read from the recorded events instead.
    setup.logSink = [](const std::string&) {};
    Engine engine(std::move(setup));
    RegisterMover(engine.GetTypes());
    {
        // Given the same seed as the engine so that the replay draws the same random numbers. The
        // enclosing block ends the recorder's life before run.txt is read back.
        InputRecorder recorder(work / "run.txt", 4242);
        // Added before the scene loads and the first event is fed, so nothing is missing from the
        // recording.
        engine.GetInput().AddListener(&recorder);
        engine.GetScenes().LoadNow("Mover");
        for (int frame = 0; frame < 48; ++frame) {
            if (const auto it = schedule.find(frame); it != schedule.end()) {
                for (const InputEvent& event : it->second) engine.GetInput().Feed(event);
            }
            engine.RunFrame(frameTimes[frame % std::size(frameTimes)]);
        }
        // The engine outlives the recorder, so without this it would keep a pointer to a destroyed
        // listener.
        engine.GetInput().RemoveListener(&recorder);
    }
    const std::string live = WriteRunReport(engine, nullptr, {"Mover"});
    const Json liveReport = Json::parse(live);
    // Space in frames 5 and 8 and pad button 0 in frame 30 make three jumps.
    ASSERT_EQ(liveReport["objects"]["Mover"]["components"]["InputMover"]["jumps"], 3);
    EXPECT_THAT(live, HasSubstr("start [Test Pad]"));
    EXPECT_THAT(live, HasSubstr("click 0.25"));

    HeadlessOptions replay;
    replay.inputFile = (work / "run.txt").string();
    // The whole text must match, including logged positions and the random number, not just where
    // the object ends up.
    EXPECT_EQ(Replay(replay), live);

    // Played at a steady frame rate instead, the same events end elsewhere: the recorded steps matter.
    std::string steady;
    std::istringstream lines(test::ReadFile(work / "run.txt"));
    for (std::string line; std::getline(lines, line);) {
        // Drops the lines that set a frame's length and keeps the events.
        if (line.find(" dt ") == std::string::npos) steady += line + "\n";
    }
    HeadlessOptions steadyOptions;
    // Runs as many frames as the recording did, so the difference in position comes from the time
    // steps alone.
    steadyOptions.frames = 48;
    const Json steadyReport = Json::parse(ReplayScript(steady, steadyOptions));
    EXPECT_NE(steadyReport["objects"]["Mover"]["position"], liveReport["objects"]["Mover"]["position"]);
}

TEST_F(InputReplayTest, ScriptEventsReachTheGameAtTheStartOfTheirFrame) {
    // The script's gamepad counts as plugged in from the start.
    const std::string script = "fps 30\nseed 5\n@3 tap pad 0\n@6 down key Space\n@7 up key Space\n";
    const Json report = Json::parse(ReplayScript(script, {}));
    using Log = std::pair<int64_t, std::string>;
    std::vector<Log> logs;
    std::string start;
    for (const Json& event : report["events"]) {
        if (event["type"] != "log") continue;
        const std::string name = event["name"];
        if (name.starts_with("start")) start = name;
        // Five characters are enough to tell the entries apart and leave out the positions and
        // random number that follow.
        logs.emplace_back(event["frame"], name.substr(0, 5));
    }
    EXPECT_THAT(start, StartsWith("start [Headless Gamepad] "));
    EXPECT_THAT(logs, ElementsAre(Log{0, "start"}, Log{3, "jump "}, Log{6, "jump "}));
    // The last event is in frame 7, so frames 0 to 7 run, eight in all.
    EXPECT_EQ(report["frame"], 8) << "a script runs to its last event by default";
}

TEST_F(InputReplayTest, TheCommandLineWinsOverTheScriptsFrameRateAndSeed) {
    auto startLine = [](const std::string& report) {
        // Kept in a variable because the loop below refers into it; looping over a temporary's
        // "events" could leave the reference dangling.
        const Json parsed = Json::parse(report);
        for (const Json& event : parsed["events"]) {
            const std::string name = event["name"];
            if (name.starts_with("start")) return name;
        }
        // Without a start line the result is empty, which can't equal an expected line.
        return std::string();
    };
    auto expected = [](uint32_t seed, float deltaTime, const std::string& pads = "") {
        // Repeats the draw made in OnStart with a fresh generator, so it matches only if that was
        // the first number the engine's generator gave out.
        Random random(seed);
        return "start" + pads + " random " + std::to_string(random.RangeInt(0, 1000000)) + " dt " +
            std::to_string(deltaTime);
    };
    // The longer step applies to frame 1, so the start line in frame 0 still shows the script's
    // own rate, 1/30 s.
    const std::string script = "fps 30\nseed 5\n@1 dt 0.5\n";
    EXPECT_EQ(startLine(ReplayScript(script, {})), expected(5, 1.0f / 30.0f));
    HeadlessOptions overridden;
    overridden.fps = 50.0;
    overridden.seed = 9;
    // 50 frames per second is 0.02 s a frame, and both options replace what the script says.
    EXPECT_EQ(startLine(ReplayScript(script, overridden)), expected(9, 0.02f));
    // With neither script nor options, the run uses seed 0, 60 frames per second and no gamepad.
    EXPECT_EQ(startLine(Replay({})), expected(0, 1.0f / 60.0f));
    HeadlessOptions gamepad;
    gamepad.gamepad = true;
    EXPECT_EQ(startLine(Replay(gamepad)), expected(0, 1.0f / 60.0f, " [Headless Gamepad]"));
}

}  // namespace
}  // namespace leapling
