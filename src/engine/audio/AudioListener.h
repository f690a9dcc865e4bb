#pragma once

#include "engine/core/Component.h"

namespace leapling {

// Where positional sound is heard from; it sits on the camera's object. Of several enabled listeners the one
// enabled first counts.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace leapling
