#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>

namespace leapling {

// Lets the arena wall's animation shake the camera and play sounds, through its animation events.
class Boss1WallAnimationEventHandler : public Component {
public:
    static void Reflect(TypeBuilder<Boss1WallAnimationEventHandler>& type);

    // Fires the named camera shake through the game hub.
    void CallCameraShake(const std::string& animationName);
    // Plays the named sound through the sound player.
    void CallAudio(const std::string& audioName);
};

}  // namespace leapling
