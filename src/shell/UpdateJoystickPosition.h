#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// The floating on-screen stick: invisible at rest, it appears under the finger that starts a touch and the
// on-screen stick measures its axes from there.
class UpdateJoystickPosition : public Component {
public:
    static void Reflect(TypeBuilder<UpdateJoystickPosition>& type);

    void OnCreate() override;
    // Shows the stick at the most recent touch (the mouse without one) and centres the virtual stick there.
    void Enable();
    // Hides the stick and puts it back where it rests.
    void Disable();

private:
    void SetOpacity(float alpha);

    // Screen pixels from the top-left corner; z unused.
    Vector3 initialPosition_;
};

}  // namespace leapling
