#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

#include <memory>

namespace leapling {

class AudioClip;

// Plays a clip on its object. A 2D source (spatial blend 0) sounds the same everywhere; a positional one
// (blend 1) follows its object, is panned by where it is from the listener and fades linearly from full volume
// at `minDistance` to silence at `maxDistance`. A source stops when it is switched off, its object deactivated
// or destroyed.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0 to 1
    float pitch = 1.0f;   // playback speed factor
    bool loop = false;
    // Plays when the source is created, and again each time it is switched back on.
    bool playOnCreation = true;
    float spatialBlend = 0.0f;  // 0 = 2D, 1 = fully positional
    float spread = 0.0f;        // degrees, 0 to 360: how much of the stereo field a positional source fills
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    static void Reflect(TypeBuilder<AudioSource>& type);

    // Plays the clip from its start (restarting it). Does nothing without a clip or while switched off.
    void Play();
    void Stop();
    // Playing, as of this call or the last audio update: a non-looping clip stops once its length has played.
    bool IsPlaying() const { return playing_; }
    // The clip's length in seconds, 0 without a clip.
    double ClipLength() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    // The audio update: new settings for the voice, and whether it still plays.
    void Refresh();

    AudioVoiceId voice_ = 0;
    std::shared_ptr<const AudioClip> playingClip_;
    bool playing_ = false;
};

}  // namespace leapling
