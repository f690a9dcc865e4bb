#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leapling {

class AudioClip;

// One named sound effect of the designers' list.
struct Sound {
    std::string Name;
    std::shared_ptr<const AudioClip> Clip;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    bool PlayOnAwake = false;
    // Made for this sound when the manager is created; not set in content.
    Ref<AudioSource> Source;

    template <class Fields>
    static void Reflect(Fields& fields) {
        fields.Field("Name", &Sound::Name)
            .Field("Clip", &Sound::Clip)
            .Field("Volume", &Sound::Volume)
            .Field("Pitch", &Sound::Pitch)
            .Field("Loop", &Sound::Loop)
            .Field("PlayOnAwake", &Sound::PlayOnAwake);
    }
};

// The game's one sound-effect player: any code plays a sound by name, flat on the sound's own source or once
// at a point in the world. It survives scene loads; a copy brought by a later scene removes itself.
class AudioManager : public Component {
public:
    inline static Ref<AudioManager> instance;

    std::vector<Sound> Sounds;

    static void Reflect(TypeBuilder<AudioManager>& type);

    void OnCreate() override;

    // Restarts the sound's own source. A name not in the list plays nothing.
    void PlaySound(std::string_view name);
    // Plays the sound once on a temporary positional source at `position`.
    void PlaySound(std::string_view name, const Vector3& position);
    void SetPitch(std::string_view name, float pitch);
    void SetVolume(std::string_view name, float volume);

    // Plays a flat sound through the scene's sound player; nothing when there is none (tools, bare test scenes).
    static void Play(std::string_view name);

private:
    // The first sound of that name, or nullptr.
    Sound* Find(std::string_view name);
    void Record(std::string_view name, std::optional<Vector3> position);
};

}  // namespace leapling
