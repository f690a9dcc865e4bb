#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

class Dash;
class Rigidbody2D;

// Makes an enemy shoot back and forth in dashes: whenever it has come to rest with no dash running or coming, it
// turns round (mirroring its sprite), waits half a second and dashes the other way through its Dash component.
// While it moves it is stretched in proportion to its speed. A stomp (Enemy's Smash) stops it for good.
class EnemyAutoDash : public Component {
public:
    // Toggled before every dash, so with the default the first dash goes left.
    bool lookingRight = true;
    // The local scale at full stretch.
    Vector3 dashingScale;
    // Stretch per unit of speed; the stretch is at most 1.
    float scalingFactor = 0.0f;

    static void Reflect(TypeBuilder<EnemyAutoDash>& type);

    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    // Waits half a second, then dashes the way the enemy now looks.
    Routine Dash();

private:
    Ref<Rigidbody2D> rb_;
    Ref<leapling::Dash> dash_;
    // The half-second wait before a dash is running.
    bool delaying_ = false;
};

}  // namespace leapling
