/*
 * Drives one device voice from the component's fields. Play attaches the voice on first use and
 * starts it; each audio update then calls Refresh, which mixes the settings again and reads back
 * whether the voice still plays. Stop keeps the voice for the next Play, and the audio system
 * destroys it once the source is gone.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace leapling {

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnCreation", &AudioSource::playOnCreation)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("spread", &AudioSource::spread)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .State("playing", &AudioSource::playing_)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    AudioSystem& audio = GetEngine().GetAudio();
    if (voice_ == 0) voice_ = audio.AttachVoice(*this);
    // Set before the start, so the voice begins with this source's gain, pitch, pan and loop.
    audio.Device().SetVoice(voice_, audio.Mix(*this));
    audio.Device().Play(voice_, clip->Buffer());
    playingClip_ = clip;
    playing_ = true;
}

void AudioSource::Stop() {
    if (voice_ != 0) GetEngine().GetAudio().Device().Stop(voice_);
    playingClip_.reset();
    playing_ = false;
}

double AudioSource::ClipLength() const { return clip ? clip->Length() : 0.0; }

void AudioSource::OnEnable() {
    if (playOnCreation) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Refresh() {
    // Only Play sets playing_, after attaching a voice, so voice_ is not 0 below.
    if (!playing_) return;
    // Another clip set while playing ends the one that was playing.
    if (clip != playingClip_) {
        // The new clip stays silent until Play is called again.
        Stop();
        return;
    }
    AudioSystem& audio = GetEngine().GetAudio();
    audio.Device().SetVoice(voice_, audio.Mix(*this));
    playing_ = audio.Device().IsPlaying(voice_);
}

}  // namespace leapling
