#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Ref.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace leapling {

class AudioClip;
class AudioListener;
class AudioSource;
class Engine;

// The engine's sound: the device, the loaded clips, the master volume and the listener. Once a frame, after the
// late frame updates, it moves the device's clock on and mixes every playing source for where it is now.
class AudioSystem {
public:
    // Without an opener the device is silent; when opening fails it is silent too, with one log line saying so.
    AudioSystem(Engine& engine, const AudioDeviceOpener& open);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem();

    AudioDevice& Device() { return *device_; }

    // The clip called `name` ("Jump", "ui/Click"): NAME.wav, .ogg or .flac in assets/sounds, else in
    // assets/music. Loaded once and kept: sounds decoded whole, music streamed from its file as it plays. Throws
    // ContentError for a name that leaves those folders. A sound is never needed for the game to go on: a
    // missing or undecodable file is logged once, naming it, and gives nullptr (the sources that would play it
    // stay silent).
    std::shared_ptr<const AudioClip> GetClip(std::string_view name);

    // 0 (mute) to 1; the game's sound switch.
    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

    // The listener that counts: of the enabled ones, the one enabled first. Null when there is none.
    AudioListener* ActiveListener() const;

    // What a source's voice plays with now: its volume times the linear roll-off by the distance to the
    // listener (blended by its spatial blend), its pitch, loop and pan.
    VoiceSettings Mix(const AudioSource& source) const;
    // 1 within `minDistance`, falling linearly to 0 at `maxDistance` and beyond.
    static float LinearRollOff(float distance, float minDistance, float maxDistance);

    // Called by the engine once a frame.
    void Update();

    // For the audio components.
    AudioVoiceId AttachVoice(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

private:
    struct SourceVoice {
        Ref<AudioSource> source;
        AudioVoiceId voice = 0;
    };

    std::shared_ptr<const AudioClip> DecodeClip(std::string_view name, const std::filesystem::path& file);
    std::shared_ptr<const AudioClip> StreamClip(std::string_view name, const std::filesystem::path& file);

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::vector<SourceVoice> voices_;
    std::vector<Ref<AudioListener>> listeners_;
    float masterVolume_ = 1.0f;
};

}  // namespace leapling
