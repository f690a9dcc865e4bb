#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace leapling {

class SoundStream;

// Makes a fresh reader of a streamed clip's file, for each play of it. Throws ContentError.
using SoundStreamOpener = std::function<std::unique_ptr<SoundStream>()>;

// What a streamed clip is, read from its file's header.
struct StreamFormat {
    int channels = 1;
    int sampleRate = 44100;
    double seconds = 0.0;
};

// Handles the device hands out; 0 is never a valid one.
using AudioBufferId = uint32_t;
using AudioVoiceId = uint32_t;

// Decoded sound data: interleaved 16-bit samples, one or two channels.
struct DecodedSound {
    int channels = 1;
    int sampleRate = 44100;
    std::vector<int16_t> samples;

    int64_t FrameCount() const { return static_cast<int64_t>(samples.size()) / channels; }
    double Seconds() const { return static_cast<double>(FrameCount()) / sampleRate; }
};

// What a voice plays with. The engine works out distance and panning itself, so the device receives the final
// gain and a stereo pan (-1 left, 0 centre, 1 right) rather than positions.
struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    bool loop = false;
};

// Where sound goes: a real output, or the silent stand-in that only keeps time. Buffers live as long as the
// device; voices until destroyed.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // `name` is the clip's name, for devices that report what they play.
    virtual AudioBufferId CreateBuffer(const DecodedSound& sound, std::string_view name) = 0;
    // A clip read from its file while it plays (music): the device opens a reader each time a voice plays it.
    virtual AudioBufferId CreateStream(SoundStreamOpener open, const StreamFormat& format, std::string_view name) = 0;
    virtual AudioVoiceId CreateVoice() = 0;
    virtual void DestroyVoice(AudioVoiceId voice) = 0;
    virtual void SetVoice(AudioVoiceId voice, const VoiceSettings& settings) = 0;
    // Plays the buffer from its start, restarting the voice if it was playing.
    virtual void Play(AudioVoiceId voice, AudioBufferId buffer) = 0;
    virtual void Stop(AudioVoiceId voice) = 0;
    virtual bool IsPlaying(AudioVoiceId voice) const = 0;
    virtual void SetMasterGain(float gain) = 0;
    // The engine's real time step of the frame. A real device plays in real time and ignores it.
    virtual void Advance(double seconds) = 0;
};

// Opens the sound device the engine plays through; throws (or returns null) when there is none.
using AudioDeviceOpener = std::function<std::unique_ptr<AudioDevice>()>;

}  // namespace leapling
