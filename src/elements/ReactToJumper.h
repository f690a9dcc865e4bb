#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

class Rigidbody2D;

// Lets jumper pads throw this body. Entering a pad's volume leaves the throw pending; the body's next physics
// step carries it out. The player reads the pending throw to refuse its own jump meanwhile.
class ReactToJumper : public Component {
public:
    // The pending throw, zero when none. A second pad before the next step replaces the first one's.
    Vector3 forceToApply;

    static void Reflect(TypeBuilder<ReactToJumper>& type);

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnOverlapBegin(Collider2D& other) override;

private:
    Ref<Rigidbody2D> rb_;
};

}  // namespace leapling
