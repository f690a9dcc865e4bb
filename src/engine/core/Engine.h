#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/EventLog.h"
#include "engine/core/FrameStats.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/net/HttpRequest.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/save/PreferenceStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace leapling {

class AnimationSystem;
class HttpWorker;
class AudioSystem;
class ContentLibrary;
class PhysicsWorld;
class Prefab;
class RenderPoseSource;
class SceneManager;
class UiSystem;

// Draws a finished frame; the window back end provides one, the headless runner none.
class FramePresenter {
public:
    virtual void Present(World& world) = 0;

protected:
    ~FramePresenter() = default;
};

struct EngineSetup {
    std::filesystem::path assetsRoot = "assets";
    ProjectSettings project;
    std::unique_ptr<PreferenceStore> prefs = std::make_unique<PreferenceStore>();
    DeviceInfo device;
    uint32_t seed = 0;
    bool recordEvents = false;
    // Where log lines go besides the event log; stderr when empty.
    std::function<void(const std::string&)> logSink;
    // The sound output; none (the headless runner, tests) plays silently.
    AudioDeviceOpener openAudio;
    // The per-user folder for what the game keeps besides the saved state (the device id, settings overrides,
    // crash reports); empty: nothing is kept (the headless runner, tests).
    std::filesystem::path dataFolder;
    // Only the live game reaches beyond this machine.
    HttpPolicy http;
};

// The running game: clocks, random numbers, saved state, content, the scene's objects and their routines.
// RunFrame advances everything by one rendered frame in a fixed order:
//   input and the interface's focus and pointer; starts; zero or more fixed physics steps (components, then the
//   physics world); frame updates; due routines; animators; late frame updates; audio; presenting; deferred
//   destruction; a scene load requested during the frame.
class Engine {
public:
    explicit Engine(EngineSetup setup);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Time& GetTime() { return time_; }
    Random& GetRandom() { return random_; }
    // The seed the random numbers started from.
    uint32_t StartSeed() const { return startSeed_; }
    PreferenceStore& GetPrefs() { return *prefs_; }
    EventLog& GetEvents() { return events_; }
    TypeRegistry& GetTypes() { return types_; }
    const ProjectSettings& GetProject() const { return project_; }
    const DeviceInfo& GetDevice() const { return device_; }
    World& GetWorld() { return *world_; }
    RoutineScheduler& GetRoutines() { return routines_; }
    SceneManager& GetScenes() { return *scenes_; }
    ContentLibrary& GetContent() { return *content_; }
    Input& GetInput() { return input_; }
    AnimationSystem& GetAnimation() { return *animation_; }
    // Quality preset, vertical sync and frame rate for the drawing back ends.
    GraphicsSettings& GetGraphics() { return graphics_; }
    PhysicsWorld& GetPhysics() { return *physics_; }
    // Where the renderer draws objects moved in physics steps: the physics world, between its last two steps.
    const RenderPoseSource& GetRenderPoses() const;
    UiSystem& GetUi() { return *ui_; }
    AudioSystem& GetAudio() { return *audio_; }
    // HTTP off the main thread; replies reach their callbacks at the start of a frame.
    HttpWorker& GetHttp() { return *http_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    // This installation's random identifier, made and kept in the data folder on first use.
    const std::string& DeviceUniqueId();
    // What each frame cost and drew, for --stats and the window's live view.
    FrameStats& GetStats() { return stats_; }

    // A copy of a prefab at a world position and rotation, created at once. Nothing, with a log line, when the
    // copy would start a second component of a single-instance type (TypeInfo::singleInstance) while one runs: a
    // player nested in an effect or a ghost would otherwise start a second player, whose start-up may spawn the
    // effect again.
    SceneObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                             Transform* parent = nullptr);

    // The debug log: stderr (or the setup's sink) and a "log" event.
    void Log(const std::string& text);

    // A pointer press that no widget took goes into the world through the main camera: every collider (triggers
    // too) under the point tells its object's components through OnPointerDown.
    void PressWorld(Vector2 screenPoint, Vector2 screenSize);

    void SetPresenter(FramePresenter* presenter) { presenter_ = presenter; }
    void RunFrame(double realDeltaSeconds);
    // How far game time has got into the next fixed physics step, from 0 to 1.
    double PhysicsStepFraction() const { return physicsAccumulator_ / Time::kFixedDeltaTime; }

    // Plays a script in place of the player from the next frame on, each frame with the script's time step where
    // it has one (else at the script's frame rate where it names one): the devices are diverted while it plays, and a
    // press on any of them ends it. When it ends (played through, pressed away or stopped) every input is let go.
    enum class PlaybackState { Idle, Playing, Finished, Interrupted };
    void StartInputPlayback(InputScript script);
    void StopInputPlayback();
    PlaybackState InputPlayback() const { return playbackState_; }
    // The scene loaded after this frame starts from rest: every input let go (see Input::Reset) and no part of a
    // physics step carried over, so it plays the same however it was reached (a replay's first frame).
    void StartFromRestAtSceneLoad() { restAtLoad_ = true; }

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    // Feeds the playback's events of this frame and returns the frame's time step.
    double PlayBackFrame(double realDeltaSeconds);
    void EndPlayback(PlaybackState state);

    Time time_;
    Random random_;
    ProjectSettings project_;
    DeviceInfo device_;
    std::unique_ptr<PreferenceStore> prefs_;
    EventLog events_;
    std::function<void(const std::string&)> logSink_;
    TypeRegistry types_;
    Input input_;
    RoutineScheduler routines_{time_};
    // Destroyed before the routines and types they refer to.
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<UiSystem> ui_;
    // Outlives the objects, whose sources stop as they go.
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    GraphicsSettings graphics_;
    FramePresenter* presenter_ = nullptr;
    FrameStats stats_;
    double physicsAccumulator_ = 0.0;
    uint32_t startSeed_ = 0;
    std::optional<InputScript> playback_;
    int64_t playbackFrame_ = 0;
    PlaybackState playbackState_ = PlaybackState::Idle;
    bool restAtLoad_ = false;
    bool quitRequested_ = false;
    std::filesystem::path dataFolder_;
    std::string deviceId_;
    // Declared last, so its worker stops first.
    std::unique_ptr<HttpWorker> http_;
};

}  // namespace leapling
