#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"

#include <optional>
#include <string>
#include <vector>

namespace leapling {

class Animator;
class AudioSource;
class SceneObject;

// The music player: one music source per track, each a child object with a sound source (its clip is named
// after the track) and an animator whose "FadeOut" and "FadeIn" ramp that source's volume. Switching tracks
// fades the audible ones out at once and fades the new one in half a second later, in real time, so music
// changes while the game is paused too. It survives scene loads; a copy brought by a later scene removes itself.
class MusicManager : public Component {
public:
    inline static Ref<MusicManager> instance;

    std::vector<Ref<SceneObject>> musicSources;
    // The track asked for last; empty until the first request.
    std::string currentSong;

    static void Reflect(TypeBuilder<MusicManager>& type);

    void OnCreate() override;

    // Switches to the track called `songName`; the track already asked for goes on untouched, and a name no
    // source plays (the empty one of the closing scene) fades everything out.
    void PlayMusic(const std::string& songName);

private:
    // Waits `delay` real seconds, then fades the track in from the start of its clip.
    Routine Play(Ref<AudioSource> audioSource, Ref<Animator> animator, float delay);
    // A "music" event: the track asked for (no value), or a fade of a track towards volume 0 or 1.
    void Record(const std::string& track, std::optional<double> towardsVolume);
};

}  // namespace leapling
