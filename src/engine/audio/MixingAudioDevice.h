#pragma once

#include "engine/audio/AudioDevice.h"

#include <map>
#include <memory>
#include <vector>

namespace leapling {

// A device that mixes in software what an output would play, on the engine's clock, into one stereo
// recording: the headless runner's --audio-out. Voices keep time exactly as on the silent device; each
// frame's real time step adds that much sound. Mono voices are panned at constant power, stereo ones play as
// recorded (as OpenAL does), pitch resamples linearly, and the master gain scales the whole mix.
class MixingAudioDevice final : public AudioDevice {
public:
    explicit MixingAudioDevice(int sampleRate = 44100);
    ~MixingAudioDevice() override;

    AudioBufferId CreateBuffer(const DecodedSound& sound, std::string_view name) override;
    AudioBufferId CreateStream(SoundStreamOpener open, const StreamFormat& format, std::string_view name) override;
    AudioVoiceId CreateVoice() override;
    void DestroyVoice(AudioVoiceId voice) override;
    void SetVoice(AudioVoiceId voice, const VoiceSettings& settings) override;
    void Play(AudioVoiceId voice, AudioBufferId buffer) override;
    void Stop(AudioVoiceId voice) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void SetMasterGain(float gain) override { masterGain_ = gain; }
    void Advance(double seconds) override;

    // Everything mixed so far: interleaved stereo, clipped to 16 bits.
    DecodedSound Recording() const;

private:
    struct Buffer;
    struct Voice;

    // The frame `index` of the voice's clip, as floats, into `left`/`right` (mono: both the same).
    static void ReadFrame(Voice& voice, int64_t index, float& left, float& right);

    int sampleRate_;
    std::map<AudioBufferId, std::shared_ptr<const Buffer>> buffers_;
    std::map<AudioVoiceId, std::unique_ptr<Voice>> voices_;
    AudioBufferId nextBuffer_ = 1;
    AudioVoiceId nextVoice_ = 1;
    float masterGain_ = 1.0f;
    double clock_ = 0.0;
    std::vector<float> mix_;  // interleaved stereo, -1 to 1
};

}  // namespace leapling
