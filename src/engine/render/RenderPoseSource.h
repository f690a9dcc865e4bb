#pragma once

#include "engine/math/Vector3.h"

namespace leapling {

class Transform;

// Where an object is drawn, when that differs from where it is: bodies moved in fixed physics steps are drawn
// between their last two step poses, so motion stays smooth at any display rate. The renderer asks this for
// every sprite, tile layer and light; without one it draws objects at their transforms.
class RenderPoseSource {
public:
    virtual Vector3 RenderPosition(const Transform& transform) const = 0;

protected:
    ~RenderPoseSource() = default;
};

}  // namespace leapling
