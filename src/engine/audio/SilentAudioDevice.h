#pragma once

#include "engine/audio/AudioDevice.h"

#include <map>
#include <string>
#include <vector>

namespace leapling {

// The device of the headless runner and of machines without sound: it plays nothing but keeps each voice's
// playback position on the engine's clock, so "is playing" and the end of a clip behave as with sound, and
// every run is the same. Tests read what is playing from it.
class SilentAudioDevice final : public AudioDevice {
public:
    struct Voice {
        std::string clip;  // empty until first played
        VoiceSettings settings;
        bool playing = false;
        double position = 0.0;  // seconds into the clip
    };

    AudioBufferId CreateBuffer(const DecodedSound& sound, std::string_view name) override;
    // Only the length counts: nothing is read from the file.
    AudioBufferId CreateStream(SoundStreamOpener open, const StreamFormat& format, std::string_view name) override;
    AudioVoiceId CreateVoice() override;
    void DestroyVoice(AudioVoiceId voice) override;
    void SetVoice(AudioVoiceId voice, const VoiceSettings& settings) override;
    void Play(AudioVoiceId voice, AudioBufferId buffer) override;
    void Stop(AudioVoiceId voice) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void SetMasterGain(float gain) override { masterGain_ = gain; }
    void Advance(double seconds) override;

    float MasterGain() const { return masterGain_; }
    // The voices playing now, in the order they were made.
    std::vector<Voice> PlayingVoices() const;
    size_t VoiceCount() const { return voices_.size(); }

private:
    struct Buffer {
        std::string name;
        double seconds = 0.0;
    };
    struct VoiceState {
        Voice voice;
        double length = 0.0;
    };

    std::map<AudioBufferId, Buffer> buffers_;
    std::map<AudioVoiceId, VoiceState> voices_;
    AudioBufferId nextBuffer_ = 1;
    AudioVoiceId nextVoice_ = 1;
    float masterGain_ = 1.0f;
};

}  // namespace leapling
