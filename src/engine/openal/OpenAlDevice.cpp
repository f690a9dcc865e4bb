#include "engine/openal/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace leapling {

struct OpenAlDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> buffers;
    std::vector<ALuint> sources;

    ~Handles() {
        if (context != nullptr) {
            if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
            if (!buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr) alcCloseDevice(device);
    }
};

std::unique_ptr<AudioDevice> OpenAlDevice::Open() {
    auto handles = std::make_unique<Handles>();
    handles->device = alcOpenDevice(nullptr);
    if (handles->device == nullptr) throw std::runtime_error("OpenAL found no sound output");
    handles->context = alcCreateContext(handles->device, nullptr);
    if (handles->context == nullptr || alcMakeContextCurrent(handles->context) == ALC_FALSE) {
        const ALCchar* name = alcGetString(handles->device, ALC_DEVICE_SPECIFIER);
        throw std::runtime_error("OpenAL cannot start on " + std::string(name != nullptr ? name : "the output"));
    }
    // The engine applies its own linear roll-off; OpenAL only places voices left and right.
    alDistanceModel(AL_NONE);
    return std::unique_ptr<AudioDevice>(new OpenAlDevice(std::move(handles)));
}

OpenAlDevice::OpenAlDevice(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

OpenAlDevice::~OpenAlDevice() = default;

AudioBufferId OpenAlDevice::CreateBuffer(const DecodedSound& sound, std::string_view) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.samples.data(),
                 static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.sampleRate);
    handles_->buffers.push_back(buffer);
    return buffer;
}

AudioVoiceId OpenAlDevice::CreateVoice() {
    ALuint source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    handles_->sources.push_back(source);
    return source;
}

void OpenAlDevice::DestroyVoice(AudioVoiceId voice) {
    ALuint source = voice;
    alDeleteSources(1, &source);
    std::erase(handles_->sources, source);
}

void OpenAlDevice::SetVoice(AudioVoiceId voice, const VoiceSettings& settings) {
    alSourcef(voice, AL_GAIN, settings.gain);
    alSourcef(voice, AL_PITCH, settings.pitch);
    alSourcei(voice, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    // In front of the listener (towards -z), turned left or right by the pan.
    alSource3f(voice, AL_POSITION, settings.pan, 0.0f, -std::sqrt(1.0f - settings.pan * settings.pan));
}

void OpenAlDevice::Play(AudioVoiceId voice, AudioBufferId buffer) {
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(voice);
}

void OpenAlDevice::Stop(AudioVoiceId voice) { alSourceStop(voice); }

bool OpenAlDevice::IsPlaying(AudioVoiceId voice) const {
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlDevice::SetMasterGain(float gain) { alListenerf(AL_GAIN, gain); }

}  // namespace leapling
