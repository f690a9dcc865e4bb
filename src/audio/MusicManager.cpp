/*
 * Switches between music tracks, each on its own object with an audio source and an animator,
 * whose triggers drive the fades. A request fades out the other audible tracks at once and starts
 * a routine that brings in the wanted one after a delay. Requests and both fades are recorded as
 * "music" events.
 */
#include "audio/MusicManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace leapling {

namespace {

// Real seconds between the old track starting to fade out and the new one fading in.
constexpr float kStartDelay = 0.5f;

const std::string& ClipName(const AudioSource& source) {
    // Static because the function returns a reference, which must outlive the call when the source
    // has no clip.
    static const std::string none;
    return source.clip ? source.clip->Name() : none;
}

}  // namespace

void MusicManager::Reflect(TypeBuilder<MusicManager>& type) {
    type.SingleInstance();
    type.Field("musicSources", &MusicManager::musicSources)
        .State("currentSong", &MusicManager::currentSong)
        .Method("PlayMusic", &MusicManager::PlayMusic);
}

void MusicManager::OnCreate() { ClaimSingleInstance(instance); }

void MusicManager::PlayMusic(const std::string& songName) {
    if (songName == currentSong) return;
    for (const Ref<SceneObject>& musicSource : musicSources) {
        if (!musicSource) continue;
        AudioSource* audioSource = musicSource->GetComponent<AudioSource>();
        Animator* animator = musicSource->GetComponent<Animator>();
        if (audioSource == nullptr || animator == nullptr) continue;
        const std::string& track = ClipName(*audioSource);
        // A source at volume 0 is silent (faded out, or still waiting to fade in) and is left alone.
        if (audioSource->volume != 0.0f && track != songName) {
            animator->SetTrigger("FadeOut");
            Record(track, 0.0f);
        }
        if (track == songName) StartRoutine(Play(audioSource, animator, kStartDelay));
    }
    // Set even when no source carries the song: the others still fade out, and asking again does
    // nothing.
    currentSong = songName;
    Record(songName, std::nullopt);
}

Routine MusicManager::Play(Ref<AudioSource> audioSource, Ref<Animator> animator, float delay) {
    co_await WaitRealSeconds{delay};
    // Either component may have been destroyed during the wait, so the references are checked
    // again before use.
    if (!audioSource || !animator) co_return;
    animator->SetTrigger("FadeIn");
    audioSource->Play();
    Record(ClipName(*audioSource), 1.0f);
}

// The target is 0 for a fade-out, 1 for a fade-in and empty for the request itself.
void MusicManager::Record(const std::string& track, std::optional<double> towardsVolume) {
    Engine& engine = GetEngine();
    engine.GetEvents().Record({engine.GetTime().FrameCount(), "music", track, {}, towardsVolume});
}

}  // namespace leapling
