#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>
#include <vector>

namespace leapling {

class Rigidbody2D;

// A platform that shuttles sideways at a constant speed and turns round when a wall is about to meet it. Its
// object carries the tag "MovingPlatform", a body this component drives, a solid collider first and a trigger
// volume for riders. Every platform sets off to the left.
class MovingPlatform : public Component {
public:
    float speed = 0.0f;
    // Layer names that count as walls to turn at.
    std::vector<std::string> wallLayerMask;
    bool goingRight = false;

    static void Reflect(TypeBuilder<MovingPlatform>& type);

    void OnStart() override;
    void OnPhysicsStep() override;

    bool HitRightWall();
    bool HitLeftWall();

private:
    // A wall within half the first collider's width plus a margin of its centre, on that side. The platform's own
    // colliders never count; those of its children do.
    bool HitWall(float direction);

    Ref<Rigidbody2D> rb_;
    int wallMask_ = 0;
};

}  // namespace leapling
