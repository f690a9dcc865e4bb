#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>

namespace leapling {

// Sound through OpenAL Soft on the system's default output. Distance and panning come worked out from the
// engine: each voice sits on a circle around the listener at its pan angle, with OpenAL's own distance
// attenuation switched off. OpenAL pans mono clips only; stereo clips play as recorded. A streamed clip plays
// through a short queue of buffers that each frame refills from its file (and rewinds it to loop).
class OpenAlDevice final : public AudioDevice {
public:
    // Throws std::runtime_error saying why when there is no output to open.
    static std::unique_ptr<AudioDevice> Open();
    ~OpenAlDevice() override;

    AudioBufferId CreateBuffer(const DecodedSound& sound, std::string_view name) override;
    AudioBufferId CreateStream(SoundStreamOpener open, const StreamFormat& format, std::string_view name) override;
    AudioVoiceId CreateVoice() override;
    void DestroyVoice(AudioVoiceId voice) override;
    void SetVoice(AudioVoiceId voice, const VoiceSettings& settings) override;
    void Play(AudioVoiceId voice, AudioBufferId buffer) override;
    void Stop(AudioVoiceId voice) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void SetMasterGain(float gain) override;
    // Refills the queues of streamed voices.
    void Advance(double) override;

private:
    struct Handles;
    struct Stream;
    struct StreamingVoice;

    // Fills the voice's free buffers from its reader and queues them; false once the clip has no more.
    static bool Refill(StreamingVoice& voice, const std::vector<uint32_t>& free);
    void ForgetStream(AudioVoiceId voice);

    explicit OpenAlDevice(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> handles_;
};

}  // namespace leapling
