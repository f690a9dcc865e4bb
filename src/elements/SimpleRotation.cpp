/*
 * Turns the object a little each frame, by its angular speed scaled with the frame time.
 */
#include "elements/SimpleRotation.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace leapling {

void SimpleRotation::Reflect(TypeBuilder<SimpleRotation>& type) {
    type.Field("rotation", &SimpleRotation::rotation).Field("global", &SimpleRotation::global);
}

void SimpleRotation::OnFrame() {
    // At 90 degrees per second, a frame of 0.02 s gives a step of 1.8 degrees.
    const Quaternion turn = Quaternion::Euler(rotation * GetEngine().GetTime().DeltaTime());
    Transform& transform = GetTransform();
    if (global) {
        // The order of the product picks the axes: the turn on the left acts about the world's, on
        // the right about the object's own.
        transform.SetRotation(turn * transform.Rotation());
    } else {
        transform.SetLocalRotation(transform.LocalRotation() * turn);
    }
}

}  // namespace leapling
