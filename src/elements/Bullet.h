#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>

namespace leapling {

// A turret's bullet: launched along its own right axis when it appears, it bursts on its first solid contact
// with anything (a wall, the player, another bullet) and vanishes by itself after a while if it never hits.
// The player dies on touching anything tagged "Bullet"; nothing else reacts to being hit.
class Bullet : public Component {
public:
    // Launch force along the right axis, applied for one physics step.
    float force = 0.0f;
    // Spawned where the bullet hits and played where it is then; empty for none.
    std::string explodeParticles;
    std::string explodeSound;

    static void Reflect(TypeBuilder<Bullet>& type);

    void OnStart() override;
    void OnContactBegin(const Contact& contact) override;
};

}  // namespace leapling
