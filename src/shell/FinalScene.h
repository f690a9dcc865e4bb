#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// The closing scene's timer: a few seconds after it starts, the screen fades out to the title screen.
class FinalScene : public Component {
public:
    static void Reflect(TypeBuilder<FinalScene>&) {}

    void OnStart() override;
};

}  // namespace leapling
