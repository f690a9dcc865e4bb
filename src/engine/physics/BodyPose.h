#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace leapling {

// Where an object stood when the physics last matched it with its body. A transform that no longer reads these
// values was moved by game code, and the body follows it.
struct BodyPose {
    Vector3 position;
    Quaternion rotation;
    float angle = 0.0f;  // the body's angle in radians at that moment
};

}  // namespace leapling
