#pragma once

// Scenes for the player tests, built in code on the game's own project (its layers, tags and input axes): static
// blocks, a player, and the hub, sound player and particle spawner that the player reaches out to.

#include "engine/core/Engine.h"
#include "engine/math/Vector2.h"
#include "player/PlayerMovement.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace leapling {
class Rigidbody2D;
}

namespace leapling::test {

// What AddPlayer makes: a player with a box collider floating at `position` (no gravity unless told), on the
// "Player" layer, its rays on "Ground".
struct PlayerSetup {
    Vector2 position;
    Vector2 size{1.0f, 1.0f};
    Vector2 colliderOffset;
    float gravityScale = 0.0f;
    float speed = 8.0f;
    int groundRaycasts = 3;
    float groundDistance = 0.5f;

    PlayerSetup& At(float x, float y) {
        position = {x, y};
        return *this;
    }
    PlayerSetup& ColliderOffset(Vector2 offset) {
        colliderOffset = offset;
        return *this;
    }
    PlayerSetup& Gravity(float scale) {
        gravityScale = scale;
        return *this;
    }
    PlayerSetup& Rays(int count) {
        groundRaycasts = count;
        return *this;
    }
};

// Writes the player body's horizontal velocity in every physics step, after the player's own physics step.
class VelocityProbe : public Component {
public:
    Ref<Rigidbody2D> body;
    std::vector<float> seen;

    void OnPhysicsStep() override;
};

class PlayerTestScene {
public:
    // The engine runs an empty scene named after a gameplay level, so the hub sets it up as one.
    PlayerTestScene();

    Engine& GetEngine() { return *engine_; }

    // Static scenery on the "Ground" layer, a box with its centre and size.
    SceneObject& AddBlock(const std::string& name, Vector2 centre, Vector2 size, const std::string& tag = "Untagged");
    // The player object "Player" with a Rigidbody2D, a BoxCollider2D, a PlayerMovement and its jumper and water
    // companions; designer fields can be changed until the first frame.
    PlayerMovement& AddPlayer(const PlayerSetup& setup = {});
    Rigidbody2D& Body(PlayerMovement& player);
    // Records the body's velocity after each of the player's physics steps.
    VelocityProbe& WatchVelocity(PlayerMovement& player);
    // The hub, a sound player that knows "Collision", "Jump", "WallJump", "Coin", "Death", "Stomp" and "JumpOrb",
    // and a particle spawner that knows "JumpDust" (the fixture "Dust") and the two wall-jump effects.
    void AddServices();

    // Frames of exactly one physics step each.
    void RunFrames(int count = 1);
    // Runs one frame and gives the message of the ContentError it stops with, or "" when it runs.
    std::string ContentErrorOfNextFrame();
    void HoldKey(const std::string& key, bool held);
    // The left stick of gamepad 0, plugged in on first use.
    void MoveStick(float x);

    // The events of one type, in order.
    std::vector<GameEvent> Events(const std::string& type);

private:
    std::unique_ptr<Engine> engine_;
    bool padConnected_ = false;
};

// A private field of the controller as the runner's report shows it.
nlohmann::json StateOf(const PlayerMovement& player, const std::string& field);

// How many events of one type carry this name.
int Count(PlayerTestScene& scene, const std::string& type, const std::string& name);

}  // namespace leapling::test
