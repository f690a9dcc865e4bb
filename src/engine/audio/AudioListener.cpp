/*
 * Enabling appends the listener to the audio system's list; disabling removes it, so re-enabling
 * queues it last.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace leapling {

void AudioListener::OnEnable() { GetEngine().GetAudio().AddListener(*this); }

void AudioListener::OnDisable() { GetEngine().GetAudio().RemoveListener(*this); }

}  // namespace leapling
