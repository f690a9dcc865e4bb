#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// Sits on the transition picture beside its animator: the fade-outs' end events reach the hub through it.
class TransitionAnimationEventHandler : public Component {
public:
    static void Reflect(TypeBuilder<TransitionAnimationEventHandler>& type);

    // The death fade-out has covered the screen.
    void RestartScene();
    // A fade-out has covered the screen.
    void LoadNextScene();
};

}  // namespace leapling
