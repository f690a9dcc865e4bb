#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>

namespace leapling {

// Sound through OpenAL Soft on the system's default output. Distance and panning come worked out from the
// engine: each voice sits on a circle around the listener at its pan angle, with OpenAL's own distance
// attenuation switched off. OpenAL pans mono clips only; stereo clips play as recorded.
class OpenAlDevice final : public AudioDevice {
public:
    // Throws std::runtime_error saying why when there is no output to open.
    static std::unique_ptr<AudioDevice> Open();
    ~OpenAlDevice() override;

    AudioBufferId CreateBuffer(const DecodedSound& sound, std::string_view name) override;
    AudioVoiceId CreateVoice() override;
    void DestroyVoice(AudioVoiceId voice) override;
    void SetVoice(AudioVoiceId voice, const VoiceSettings& settings) override;
    void Play(AudioVoiceId voice, AudioBufferId buffer) override;
    void Stop(AudioVoiceId voice) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void SetMasterGain(float gain) override;
    void Advance(double) override {}

private:
    struct Handles;

    explicit OpenAlDevice(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> handles_;
};

}  // namespace leapling
