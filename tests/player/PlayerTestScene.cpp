/*
 * Builds a scene in code on a real engine and steps it under a test's control. The constructor
 * loads a fixture level; a test then adds blocks, a player and, where needed, the services, and
 * alternates input calls with RunFrames. Results are read from the event list, a velocity probe or
 * the player's reflected fields. All of it acts on the one engine the scene object owns, so the
 * references handed out are for use while that object lives.
 */
#include "player/PlayerTestScene.h"

#include "audio/AudioManager.h"
#include "audio/ParticleManager.h"
#include "elements/ReactToJumper.h"
#include "elements/ReactToWater.h"
#include "engine/content/ContentError.h"
#include "engine/content/SceneManager.h"
#include "engine/input/InputNames.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"

#include <stdexcept>

namespace leapling::test {

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "player";

}  // namespace

void VelocityProbe::OnPhysicsStep() {
    // A step without a body adds no sample, so the list can be shorter than the number of steps
    // run.
    if (body) seen.push_back(body->Velocity().x);
}

PlayerTestScene::PlayerTestScene() {
    // The services the player reaches out to come only when a test adds them.
    engine_ = MakeGameEngine({.device = DeviceKind::Desktop, .prefs = nullptr, .bootstrapPrefabs = false});
    // Registered here so that the type is known before WatchVelocity adds the first probe.
    engine_->GetTypes().Register<VelocityProbe>("VelocityProbe");
    engine_->GetScenes().LoadNow((kFixtures / "Level1.tmj").string());
}

SceneObject& PlayerTestScene::AddBlock(const std::string& name, Vector2 centre, Vector2 size, const std::string& tag) {
    SceneObject& block = engine_->GetWorld().CreateObject(name);
    block.SetTag(tag);
    block.SetLayer(engine_->GetProject().LayerIndex("Ground"));
    // The position is the middle of the box: a block centred at {0, -1} with size {10, 2} has its
    // top at y = 0.
    block.GetTransform().SetPosition(Vector3{centre});
    block.AddComponent<BoxCollider2D>().size = size;
    return block;
}

PlayerMovement& PlayerTestScene::AddPlayer(const PlayerSetup& setup) {
    SceneObject& object = engine_->GetWorld().CreateObject("Player");
    object.SetTag("Player");
    object.SetLayer(engine_->GetProject().LayerIndex("Player"));
    object.GetTransform().SetPosition(Vector3{setup.position});
    auto& body = object.AddComponent<Rigidbody2D>();
    body.gravityScale = setup.gravityScale;
    // Keeps the box upright when it meets a block off centre.
    body.freezeRotation = true;
    auto& box = object.AddComponent<BoxCollider2D>();
    box.size = setup.size;
    box.offset = setup.colliderOffset;
    box.friction = 0.0f;
    auto& player = object.AddComponent<PlayerMovement>();
    player.speed = setup.speed;
    player.groundRaycasts = setup.groundRaycasts;
    player.groundDistance = setup.groundDistance;
    // Both masks name the layer that AddBlock uses, so one block can serve as floor and as wall.
    // The player's own box is on "Player" and stays out of both.
    player.groundLayerMask = {"Ground"};
    player.wallLayerMask = {"Ground"};
    // Has to match a name in the particle list that AddServices fills.
    player.jumpParticleName = "JumpDust";
    object.AddComponent<ReactToJumper>();
    object.AddComponent<ReactToWater>();
    return player;
}

// Relies on the Rigidbody2D that AddPlayer puts on the same object.
Rigidbody2D& PlayerTestScene::Body(PlayerMovement& player) { return *player.GetComponent<Rigidbody2D>(); }

VelocityProbe& PlayerTestScene::WatchVelocity(PlayerMovement& player) {
    // Made after the player, so its physics step runs after the player's.
    auto& probe = engine_->GetWorld().CreateObject("VelocityProbe").AddComponent<VelocityProbe>();
    probe.body = &Body(player);
    return probe;
}

void PlayerTestScene::AddServices() {
    World& world = engine_->GetWorld();
    world.CreateObject("Interface").AddComponent<UserInterface>();

    // The sound player makes its sources when it is created, so its list goes in while its object is inactive.
    SceneObject& sounds = world.CreateObject("AudioManager");
    sounds.SetActive(false);
    auto& audio = sounds.AddComponent<AudioManager>();
    for (const char* name : {"Collision", "Jump", "WallJump", "Coin", "Death", "Stomp", "JumpOrb"})
        audio.Sounds.emplace_back().Name = name;
    sounds.SetActive(true);

    auto& effects = world.CreateObject("ParticleManager").AddComponent<ParticleManager>();
    effects.particles = {{"JumpDust", "Dust"}, {"WallJumpR", "effects/WallJumpR"}, {"WallJumpL", "effects/WallJumpL"}};
}

void PlayerTestScene::RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine_->RunFrame(Time::kFixedDeltaTime);
}

std::string PlayerTestScene::ContentErrorOfNextFrame() {
    try {
        // A ContentError becomes text for the test to compare; an exception of another type passes
        // through to the caller.
        RunFrames(1);
    } catch (const ContentError& error) {
        return error.what();
    }
    return "";
}

void PlayerTestScene::HoldKey(const std::string& key, bool held) {
    const std::optional<int> code = InputNames::KeyFromName(key);
    // A misspelt key name stops the test here, where feeding nothing would look like a player that
    // ignores input.
    if (!code) throw std::invalid_argument("no key named " + key);
    engine_->GetInput().Feed(InputEvent::Key(*code, held));
}

void PlayerTestScene::MoveStick(float x) {
    Input& input = engine_->GetInput();
    // The connection is fed once, ahead of the first axis event; later calls move the stick of the
    // same pad.
    if (!padConnected_) input.Feed(InputEvent::PadConnected(0, "Test Pad"));
    padConnected_ = true;
    input.Feed(InputEvent::PadAxisMove(0, PadAxis::LeftX, x));
}

std::vector<GameEvent> PlayerTestScene::Events(const std::string& type) { return EventsOfType(*engine_, type); }

nlohmann::json StateOf(const PlayerMovement& player, const std::string& field) {
    nlohmann::json value;
    // Reflection reaches the field by name and writes it as JSON, which is how a test sees private
    // state. The name must be one the type registers.
    player.Type().FindField(field)->write(player, value);
    return value;
}

int Count(PlayerTestScene& scene, const std::string& type, const std::string& name) {
    int count = 0;
    // The comparison adds 1 or 0, so events named Jump, Coin, Jump give 2 for "Jump".
    for (const GameEvent& event : scene.Events(type)) count += event.name == name;
    return count;
}

}  // namespace leapling::test
