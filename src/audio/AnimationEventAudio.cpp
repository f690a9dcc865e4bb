#include "audio/AnimationEventAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace leapling {

void AnimationEventAudio::Reflect(TypeBuilder<AnimationEventAudio>& type) {
    type.Method("Play", &AnimationEventAudio::Play);
}

void AnimationEventAudio::Play() {
    // A missing source is a scene error: the component is placed beside the source it plays.
    RequireComponent<AudioSource>("AudioSource").Play();
}

}  // namespace leapling
