#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>
#include <vector>

namespace leapling {

// A turret: fires bullets from its muzzles in turn, on its own whenever it is ready or when a named button goes
// down, and then reloads for a while. A turret switched off (a stomped enemy's) fires no more.
class Shooting : public Component {
public:
    // The prefab each shot copies: a bullet with its body, solid collider and the tag "Bullet".
    std::string bulletPrefab;
    // The muzzles, each giving the new bullet its position and rotation.
    std::vector<Ref<SceneObject>> shotPositions;
    bool automatic = false;
    // The button that fires a turret that is not automatic; empty for none.
    std::string inputName;
    // Seconds of game time after a shot during which the turret cannot fire.
    float delay = 0.0f;
    // The muzzle that fires next.
    int currentPosition = 0;
    // Played at the turret and spawned at the muzzle on each shot; empty for none.
    std::string soundName;
    std::string particleName;
    // Fires the trigger "Shoot" of the turret's state machine on each shot.
    bool useAnimator = false;

    static void Reflect(TypeBuilder<Shooting>& type);

    void OnStart() override;
    void OnFrame() override;

    // Fires one shot now, ready or not, from muzzle currentPosition, and moves on to the next muzzle.
    void Shoot();

private:
    // False while reloading.
    bool ableToShoot_ = true;

    Routine Delay();
};

}  // namespace leapling
