#pragma once

namespace leapling {

class Transform;

// What the player asks of a walking or dashing enemy: the enemy component implements it next to Component, so
// the player finds it on an object tagged "Enemy" or its nearest parent without knowing the enemy's class.
class Smashable {
public:
    virtual ~Smashable() = default;

    // Whether a stomp from above smashes the enemy now (its `canBeSmashed`); otherwise the stomp kills the player.
    virtual bool CanBeSmashed() const = 0;
    // The enemy is stomped flat.
    virtual void Smash() = 0;
    // The player whose overlap with the enemy began, or nullptr once it ended (the enemy's `player`).
    virtual void SetPlayer(Transform* player) = 0;
};

}  // namespace leapling
