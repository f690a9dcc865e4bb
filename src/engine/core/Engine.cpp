/*
 * Builds the subsystems, spawns prefabs, and advances the game one frame at a time. RunFrame
 * drives the rest: a playing input script may first replace the real time step, the clock and
 * input then take that step, and the physics accumulator turns game time into fixed steps before
 * updates, routines, animation and drawing. Playback state, the accumulator and the rest-at-load
 * flag carry over from one frame to the next.
 */
#include "engine/core/Engine.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TileLayer.h"
#include "engine/net/HttpWorker.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TilemapCollider2D.h"
#include "engine/platform/DeviceId.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBounds.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiSystem.h"

#include <iostream>

#include <utility>

namespace leapling {

// Members are built in the order the header declares them. The input's log callback captures this
// engine, so the clock, event log and sink that Log uses have to be declared before input_. Input
// reads project_ because setup.project has already been moved from.
Engine::Engine(EngineSetup setup)
    : random_(setup.seed),
      project_(std::move(setup.project)),
      device_(std::move(setup.device)),
      prefs_(std::move(setup.prefs)),
      events_(setup.recordEvents),
      logSink_(std::move(setup.logSink)),
      input_(project_.input, [this](const std::string& line) { Log(line); }),
      content_(std::make_unique<ContentLibrary>(*this, std::move(setup.assetsRoot))),
      animation_(std::make_unique<AnimationSystem>(*this)),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      ui_(std::make_unique<UiSystem>(*this)),
      audio_(std::make_unique<AudioSystem>(*this, setup.openAudio)),
      world_(std::make_unique<World>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)),
      startSeed_(setup.seed),
      dataFolder_(std::move(setup.dataFolder)),
      http_(std::make_unique<HttpWorker>(setup.http)) {
    // Registration runs after all members are constructed, so no subsystem can look up these types
    // in its own constructor.
    types_.Register<TileLayer>("TileLayer");
    types_.Register<Animator>("Animator");
    types_.Register<Camera>("Camera");
    types_.Register<CameraBounds>("CameraBounds");
    types_.Register<SpriteRenderer>("SpriteRenderer");
    types_.Register<Light2D>("Light2D");
    types_.Register<ParticleEmitter>("ParticleEmitter");
    types_.Register<Rigidbody2D>("Rigidbody2D");
    types_.Register<BoxCollider2D>("BoxCollider2D");
    types_.Register<CircleCollider2D>("CircleCollider2D");
    types_.Register<PolygonCollider2D>("PolygonCollider2D");
    types_.Register<TilemapCollider2D>("TilemapCollider2D");
    types_.Register<RectTransform>("RectTransform");
    types_.Register<Canvas>("Canvas");
    types_.Register<Image>("Image");
    types_.Register<Text>("Text");
    types_.Register<Button>("Button");
    types_.Register<Toggle>("Toggle");
    types_.Register<Slider>("Slider");
    types_.Register<LayoutGroup>("LayoutGroup");
    types_.Register<UiPanel>("UiPanel");
    types_.Register<AudioSource>("AudioSource");
    types_.Register<AudioListener>("AudioListener");
}

// Defaulted here because the header only forward-declares types held by unique_ptr, and deleting
// them needs their full definitions.
Engine::~Engine() = default;

const RenderPoseSource& Engine::GetRenderPoses() const { return *physics_; }

namespace {

// "Name/Child/Grandchild" below the root of an object's hierarchy.
std::string ObjectPath(const SceneObject& object) {
    // Recursion ends at the object without a parent, whose name starts the path: a Hand under Arm
    // under Hero gives "Hero/Arm/Hand".
    const Transform* parent = object.GetTransform().Parent();
    return parent == nullptr ? object.Name() : ObjectPath(parent->Owner()) + "/" + object.Name();
}

// Why `object` or an object under it may not start: a component of a single-instance type while one already runs.
std::string SecondSingleInstance(const SceneObject& object, const World& world) {
    // Searches depth first, an object's own components before its children, and returns at the
    // first clash. An empty string means there is none.
    for (const auto& component : object.Components()) {
        if (!component->Type().singleInstance) continue;
        if (const Component* running = world.FindBuiltComponent(component->Type())) {
            return "it holds a second " + component->Type().name + " (on '" + ObjectPath(object) +
                "') while the one on '" + ObjectPath(running->GetObject()) + "' runs";
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        if (std::string problem = SecondSingleInstance(child->Owner(), world); !problem.empty()) return problem;
    }
    return {};
}

}  // namespace

SceneObject* Engine::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent) {
    // Both ways out short of a finished Build, the refusal and the exception, call Abandon on the
    // builder.
    ObjectBuilder builder(*this);
    try {
        SceneObject& root = builder.AddPrefab(prefab, nullptr);
        // Checked before values are applied and the copy is built, so a refused copy goes through
        // neither.
        if (const std::string problem = SecondSingleInstance(root, *world_); !problem.empty()) {
            builder.Abandon();
            Log("The prefab '" + prefab.Name() + "' was not spawned: " + problem);
            return nullptr;
        }
        // The pose and parent are set before ApplyValues and Build, so whatever those run finds
        // the root already in place.
        root.GetTransform().SetPosition(position);
        root.GetTransform().SetRotation(rotation);
        if (parent != nullptr) root.GetTransform().SetParent(parent, true);
        builder.ApplyValues();
        builder.Build();
        return &root;
    } catch (...) {
        builder.Abandon();
        // Failures reach the caller as exceptions; a null result means only the single-instance
        // refusal.
        throw;
    }
}

const std::string& Engine::DeviceUniqueId() {
    // An empty string marks an identifier not yet fetched; later calls return the kept one without
    // going back to the data folder.
    if (deviceId_.empty())
        deviceId_ = DeviceId::LoadOrCreate(dataFolder_, [this](const std::string& line) { Log(line); });
    return deviceId_;
}

void Engine::Log(const std::string& text) {
    if (logSink_) {
        logSink_(text);
    } else {
        std::cerr << text << '\n';
    }
    events_.Record({time_.FrameCount(), "log", text, {}, {}});
}

void Engine::PressWorld(Vector2 screenPoint, Vector2 screenSize) {
    const Camera* camera = Camera::Main(*world_);
    // Without a main camera the screen point has no world position, so the press is dropped.
    if (camera == nullptr) return;
    const Vector3 point = camera->ScreenToWorld(screenPoint, screenSize);
    // A ray of no length reports exactly the colliders the point lies in.
    const auto hits = physics_->RaycastAll(point.XY(), {1.0f, 0.0f}, 0.0f, PhysicsWorld::kAllLayers, true);
    for (const RaycastHit& hit : hits) {
        // Held through a Ref because a handler called for an earlier hit may have destroyed or
        // deactivated this object.
        const Ref<SceneObject> object = hit.object;
        if (!object || !object->IsActiveInHierarchy()) continue;
        // The count is taken once, so components a handler adds do not receive this press. Testing
        // the Ref each round stops the loop if a handler destroys the object.
        for (size_t i = 0, count = object->Components().size(); i < count && object; ++i) {
            Component& component = *object->Components()[i];
            if (!component.IsDestroyed()) component.OnPointerDown();
        }
    }
}

// Starting while another script plays replaces it and begins again at frame 0.
void Engine::StartInputPlayback(InputScript script) {
    playback_ = std::move(script);
    playbackFrame_ = 0;
    playbackState_ = PlaybackState::Playing;
    input_.DivertDevices(true);
}

void Engine::StopInputPlayback() {
    // Input is reset only if a script is still held, so a stop with nothing playing leaves the
    // player's held keys alone. The next line also turns Finished or Interrupted back to Idle.
    if (playback_) EndPlayback(PlaybackState::Idle);
    playbackState_ = PlaybackState::Idle;
}

void Engine::EndPlayback(PlaybackState state) {
    playback_.reset();
    playbackState_ = state;
    input_.DivertDevices(false);
    // Without this, a key the script left pressed would stay down once the devices take over
    // again.
    input_.Reset();
}

// Call only while playing, when playback_ holds a script.
double Engine::PlayBackFrame(double realDeltaSeconds) {
    // Tested before feeding, so a frame with a device press gets none of the script's events and
    // keeps its real time step.
    if (input_.TakeDivertedPress()) {
        EndPlayback(PlaybackState::Interrupted);
        return realDeltaSeconds;
    }
    // A script of length 3 feeds frames 0, 1 and 2; the fourth call ends playback.
    if (playbackFrame_ >= playback_->Length()) {
        EndPlayback(PlaybackState::Finished);
        return realDeltaSeconds;
    }
    playback_->Feed(playbackFrame_, input_);
    // A frame without its own time step takes the script's frame rate where it names one (a level's solution plays
    // as the headless runner plays it), else the real one.
    if (const std::optional<double> step = playback_->FrameTime(playbackFrame_++)) return *step;
    // A rate of 50 gives a step of 0.02 seconds. The test for a positive rate keeps zero from
    // being divided by.
    if (const std::optional<double> fps = playback_->Fps(); fps && *fps > 0.0) return 1.0 / *fps;
    return realDeltaSeconds;
}

void Engine::RunFrame(double realDeltaSeconds) {
    using Phase = FrameStats::Phase;
    stats_.BeginFrame();
    // Comes before the clock and input begin their frame, since both take the step it returns and
    // the input must already hold the script's events.
    if (playbackState_ == PlaybackState::Playing) realDeltaSeconds = PlayBackFrame(realDeltaSeconds);
    time_.BeginFrame(realDeltaSeconds);
    // Widget actions the input sets off belong to this frame (a routine they start waits for the next one).
    input_.BeginFrame(realDeltaSeconds);
    ui_->ReadInput(input_);
    // Replies that came back since the last frame, so their callbacks run on this thread like everything else.
    http_->DeliverReplies();
    {
        FrameStats::Scope timed(stats_, Phase::Updates);
        world_->RunStarts();
    }
    {
        FrameStats::Scope timed(stats_, Phase::Physics);
        // The accumulator carries the remainder to the next frame; a time scale of 0 adds nothing, so no steps run.
        physicsAccumulator_ += time_.DeltaTime();
        // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The
        // small tolerance lets a step run when rounding leaves the sum just short of it, so the
        // remainder can dip slightly below zero.
        while (physicsAccumulator_ + 1e-9 >= Time::kFixedDeltaTime) {
            physicsAccumulator_ -= Time::kFixedDeltaTime;
            world_->RunPhysicsStep();
            physics_->Step();
        }
    }
    {
        FrameStats::Scope timed(stats_, Phase::Updates);
        world_->RunFrameUpdate();
    }
    {
        FrameStats::Scope timed(stats_, Phase::Routines);
        routines_.ResumeDue();
    }
    {
        FrameStats::Scope timed(stats_, Phase::Animation);
        animation_->Advance();
    }
    {
        FrameStats::Scope timed(stats_, Phase::Updates);
        world_->RunLateFrameUpdate();
    }
    audio_->Update();
    // The presenter times its drawing and presenting itself.
    if (presenter_ != nullptr) presenter_->Present(*world_);
    world_->EndOfFrame();
    // The load waits until updates, drawing and end-of-frame work are over, so none of them sees
    // the scene change halfway through.
    scenes_->ApplyPendingLoad();
    // The exchange clears the request as it reads it, so one request resets once. It follows the
    // load, so the new scene's first frame begins with no held input and no leftover step time.
    if (std::exchange(restAtLoad_, false)) {
        input_.Reset();
        physicsAccumulator_ = 0.0;
    }
    time_.EndFrame();
    stats_.EndFrame();
}

}  // namespace leapling
