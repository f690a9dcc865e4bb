#pragma once

#include "engine/core/Component.h"

namespace leapling {

// Lets moving platforms carry this object: while it overlaps a platform's volume it is the platform's child, so it
// moves with it. Leaving a platform it is not parented to changes nothing.
class ReactToPlatform : public Component {
public:
    void OnOverlapBegin(Collider2D& other) override;
    void OnOverlapEnd(Collider2D& other) override;
};

}  // namespace leapling
