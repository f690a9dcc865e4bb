/*
 * Plays sounds through OpenAL, with one source per voice. A short sound sits whole in one buffer,
 * while a long one is read piece by piece into a small queue of buffers that belongs to the voice.
 * Play fills that queue and Advance, which has to be called regularly, refills it as buffers are
 * played out. Voices, buffers and streams live in Handles, which frees them in the order OpenAL
 * needs.
 */
#include "engine/openal/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/SoundStream.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace leapling {

namespace {

// A streamed voice keeps this many buffers of this many frames queued: about 0.75 s at 44.1 kHz, plenty for a
// frame that takes long.
constexpr int kStreamBuffers = 4;
constexpr int64_t kStreamBufferFrames = 8192;
// Stream handles are kept apart from OpenAL's buffer names, which the device hands out as they are.
constexpr AudioBufferId kStreamBit = 0x80000000u;

}  // namespace

// What it takes to start a long sound: each Play calls the opener for a reader of its own, so
// several voices can play one stream at different places.
struct OpenAlDevice::Stream {
    SoundStreamOpener open;
    StreamFormat format;
};

// The playback state of a voice that has played a stream. The entry outlives the stream so its
// buffers can be reused; a null reader means that no stream is active on the voice. The stream
// pointer stays valid because map elements do not move and streams are not removed before the
// device goes.
struct OpenAlDevice::StreamingVoice {
    ALuint source = 0;
    const Stream* stream = nullptr;
    std::unique_ptr<SoundStream> reader;
    std::vector<ALuint> buffers;  // made for this voice, kept while it lives
    std::vector<int16_t> scratch;
    bool loop = false;
    bool finished = false;  // everything read and queued
};

struct OpenAlDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> buffers;
    std::vector<ALuint> sources;
    std::map<AudioBufferId, Stream> streams;
    std::map<ALuint, StreamingVoice> streaming;

    // Sources go first, since OpenAL refuses to delete a buffer still attached to one. The
    // deletions need the current context, which is then detached before it is destroyed, and the
    // output closes last. This also cleans up when Open throws halfway.
    ~Handles() {
        if (context != nullptr) {
            if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
            for (auto& [source, voice] : streaming) {
                alDeleteBuffers(static_cast<ALsizei>(voice.buffers.size()), voice.buffers.data());
            }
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

// The samples are interleaved 16-bit values and OpenAL copies them. One second of stereo at 44100
// Hz is 88200 samples, or 176400 bytes. The buffer lives as long as the device.
AudioBufferId OpenAlDevice::CreateBuffer(const DecodedSound& sound, std::string_view) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.samples.data(),
                 static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.sampleRate);
    handles_->buffers.push_back(buffer);
    return buffer;
}

AudioBufferId OpenAlDevice::CreateStream(SoundStreamOpener open, const StreamFormat& format, std::string_view) {
    // Streams are never removed, so the count yields a new number each time: the first id is
    // 0x80000001. The high bit tells Play's look-up apart from plain buffers.
    const AudioBufferId id = kStreamBit | static_cast<AudioBufferId>(handles_->streams.size() + 1);
    handles_->streams.emplace(id, Stream{std::move(open), format});
    return id;
}

AudioVoiceId OpenAlDevice::CreateVoice() {
    ALuint source = 0;
    alGenSources(1, &source);
    // Positions count from the listener, so the pan set by SetVoice holds wherever the listener
    // is.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    handles_->sources.push_back(source);
    return source;
}

void OpenAlDevice::DestroyVoice(AudioVoiceId voice) {
    ALuint source = voice;
    // The source has to go before its queued buffers can be deleted. Taking both out of Handles
    // keeps its destructor from deleting them again.
    alDeleteSources(1, &source);
    if (const auto found = handles_->streaming.find(source); found != handles_->streaming.end()) {
        alDeleteBuffers(static_cast<ALsizei>(found->second.buffers.size()), found->second.buffers.data());
        handles_->streaming.erase(found);
    }
    std::erase(handles_->sources, source);
}

// Pan must lie in -1 to 1, or the square root below gets a negative number. The voice keeps a
// distance of 1 from the listener: a pan of 0.6 puts it at x = 0.6, z = -0.8.
void OpenAlDevice::SetVoice(AudioVoiceId voice, const VoiceSettings& settings) {
    alSourcef(voice, AL_GAIN, settings.gain);
    alSourcef(voice, AL_PITCH, settings.pitch);
    // A streamed voice loops by rewinding its file; OpenAL would loop the queued buffers only.
    const auto streamed = handles_->streaming.find(voice);
    if (streamed != handles_->streaming.end()) streamed->second.loop = settings.loop;
    // A voice that once streamed but now plays a plain buffer has an entry without a reader, and
    // OpenAL does loop that one.
    const bool loopBuffer = settings.loop && (streamed == handles_->streaming.end() || !streamed->second.reader);
    alSourcei(voice, AL_LOOPING, loopBuffer ? AL_TRUE : AL_FALSE);
    // In front of the listener (towards -z), turned left or right by the pan.
    alSource3f(voice, AL_POSITION, settings.pan, 0.0f, -std::sqrt(1.0f - settings.pan * settings.pan));
}

void OpenAlDevice::Play(AudioVoiceId voice, AudioBufferId buffer) {
    alSourceStop(voice);
    // The source must be stopped first, as OpenAL does not let the buffer of a playing source
    // change. Afterwards all buffers of an earlier stream are free for the refill below.
    alSourcei(voice, AL_BUFFER, 0);  // also empties a stream's queue
    const auto stream = handles_->streams.find(buffer);
    if (stream == handles_->streams.end()) {
        ForgetStream(voice);
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcePlay(voice);
        return;
    }
    StreamingVoice& streaming = handles_->streaming[voice];
    streaming.source = voice;
    streaming.stream = &stream->second;
    streaming.reader = stream->second.open();
    streaming.finished = false;
    // Made at the voice's first stream and reused by later ones.
    if (streaming.buffers.empty()) {
        streaming.buffers.resize(kStreamBuffers);
        alGenBuffers(kStreamBuffers, streaming.buffers.data());
    }
    // A looping source never reports its queued buffers as processed, so Advance would get none
    // back to refill.
    alSourcei(voice, AL_LOOPING, AL_FALSE);
    Refill(streaming, streaming.buffers);
    alSourcePlay(voice);
}

// Closes the reader, which makes Advance and IsPlaying treat the voice as not streaming. The
// buffers stay for the next stream, and Play clears the finished flag again.
void OpenAlDevice::ForgetStream(AudioVoiceId voice) {
    if (const auto found = handles_->streaming.find(voice); found != handles_->streaming.end()) {
        found->second.reader.reset();
        found->second.finished = true;
    }
}

// Reads the next pieces of the file into the given buffers and queues them in order; the result is
// true while there may be more to read. The buffers must not be in the queue. A frame is one
// sample per channel, so a full stereo buffer holds 8192 * 2 samples, or 32768 bytes.
bool OpenAlDevice::Refill(StreamingVoice& voice, const std::vector<uint32_t>& free) {
    const int channels = voice.stream->format.channels;
    voice.scratch.resize(kStreamBufferFrames * channels);
    for (const ALuint buffer : free) {
        if (voice.finished) break;
        int64_t frames = voice.reader->Read(voice.scratch.data(), kStreamBufferFrames);
        // At the end of the file a looping voice starts over and goes on filling the same buffer,
        // without a gap. The second read happens just once, so an empty file ends the voice
        // instead of looping forever.
        if (frames == 0 && voice.loop) {
            voice.reader->Rewind();
            frames = voice.reader->Read(voice.scratch.data(), kStreamBufferFrames);
        }
        if (frames == 0) {
            voice.finished = true;
            break;
        }
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, voice.scratch.data(),
                     static_cast<ALsizei>(frames * channels * sizeof(int16_t)), voice.stream->format.sampleRate);
        ALuint queued = buffer;
        alSourceQueueBuffers(voice.source, 1, &queued);
    }
    return !voice.finished;
}

void OpenAlDevice::Advance(double) {
    for (auto& [source, voice] : handles_->streaming) {
        // Voices that were stopped, played out or switched to a plain buffer have nothing to
        // refill.
        if (!voice.reader) continue;
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        std::vector<ALuint> free(static_cast<size_t>(processed));
        // Only played-out buffers can be taken off the queue, and their names come back in the
        // list that Refill fills again.
        if (processed > 0) alSourceUnqueueBuffers(source, processed, free.data());
        Refill(voice, free);
        // A queue that ran dry during a long frame stops the source: start it again on the refilled queue.
        ALint state = AL_STOPPED;
        ALint queued = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        if (state == AL_STOPPED && queued > 0) alSourcePlay(source);
        // After the last piece is read the queue still has to play out, so the reader is closed
        // only once it is empty.
        if (voice.finished && queued == 0) voice.reader.reset();
    }
}

void OpenAlDevice::Stop(AudioVoiceId voice) {
    alSourceStop(voice);
    ForgetStream(voice);
}

bool OpenAlDevice::IsPlaying(AudioVoiceId voice) const {
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return true;
    // A stream whose queue ran dry between two frames is still playing: the next refill starts it again.
    const auto streamed = handles_->streaming.find(voice);
    // A stream read to its end no longer counts once its source has stopped, since no refill will
    // follow.
    return streamed != handles_->streaming.end() && streamed->second.reader && !streamed->second.finished;
}

void OpenAlDevice::SetMasterGain(float gain) { alListenerf(AL_GAIN, gain); }

}  // namespace leapling
