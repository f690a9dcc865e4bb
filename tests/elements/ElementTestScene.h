#pragma once

// Scenes for the element tests: the player test scene (the game's project, code-built blocks and player) plus
// jumper pads, fans, water volumes, jump orbs and plain crates built in code, and a sound player and effect
// spawner that know the names the elements use.

#include "audio/ParticleManager.h"
#include "player/PlayerTestScene.h"

#include <string>
#include <vector>

namespace leapling {
class CrackingBlock;
class Fan;
class MovingPlatform;
class JumpOrb;
class Rigidbody2D;
}  // namespace leapling

namespace leapling::test {

class ElementTestScene : public PlayerTestScene {
public:
    // A static pad tagged "Jumper": a 1 x 0.6 trigger turned by `degrees` about z, the shipped pad state machine
    // and a Jumper with `force` and `sound`.
    SceneObject& AddPad(const std::string& name, Vector2 position, float degrees, float force,
                        const std::string& sound = "Spring");
    // A dynamic body of mass 1 without gravity, a 0.5 x 0.5 box on the "Player" layer; the test adds what
    // reacts.
    SceneObject& AddCrate(const std::string& name, Vector2 position);
    // A static fan tagged "Fan" turned by `degrees`: its first collider is a 2 x 4 trigger starting 0.5 below
    // the pivot, so unturned it reaches 4 up from the point the push is measured from.
    Fan& AddFan(Vector2 position, float degrees, float force);
    SceneObject& AddWater(const std::string& name, Vector2 centre, Vector2 size);
    // An orb named "JumpOrb" with its sprite, trigger, the shipped state machine and its particles and light
    // children.
    JumpOrb& AddOrb(Vector2 position);
    // A kinematic platform tagged "MovingPlatform" on the "Ground" layer: a solid 3 x 0.5 box first, then a
    // 2.9 x 0.5 rider volume on top of it, and a MovingPlatform with `speed` turning at "Ground".
    MovingPlatform& AddPlatform(const std::string& name, Vector2 position, float speed);
    // A static 1 x 1 block tagged "CrackingBlock" on the "Ground" layer with the shipped state machine, which
    // shakes and scales its child "Sprite".
    CrackingBlock& AddCrackingBlock(const std::string& name, Vector2 position, float respawnTime);
    // A sound player that knows `sounds` and an effect spawner that knows `effects` ("JumpOrb" unless told).
    void AddSoundsAndEffects(const std::vector<std::string>& sounds,
                             const std::vector<Particle>& effects = {{"JumpOrb", "effects/JumpOrb"}});
};

// The physics step in seconds: a force F for one step changes the velocity of a body of mass 1 by F * kStep.
constexpr float kStep = 0.02f;

}  // namespace leapling::test
