/*
 * Mixes voices in software into one growing stereo buffer that serves as both the recording and
 * the record of time passed. Clips are registered under an id, a voice is pointed at one by Play,
 * and Advance then renders each playing voice through ReadFrame and appends the result. Calls that
 * start, stop or adjust a voice only change its state, so they are heard from the first frame the
 * next Advance adds. Recording converts the accumulated floats to 16 bits.
 */
#include "engine/audio/MixingAudioDevice.h"

#include "engine/audio/SoundStream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace leapling {

namespace {

// Frames a streamed voice reads from its file at a time.
constexpr int64_t kStreamBlockFrames = 8192;

}  // namespace

// Either `samples` or `open` is filled, depending on which call made the buffer; Play takes a set
// `open` to mean a streamed clip.
struct MixingAudioDevice::Buffer {
    std::string name;
    int channels = 1;
    int sampleRate = 44100;
    int64_t frames = 0;
    std::vector<int16_t> samples;  // decoded clips
    SoundStreamOpener open;        // streamed clips
};

struct MixingAudioDevice::Voice {
    // Null until the first Play. Advance may dereference it because only Play sets `playing`,
    // after setting this.
    std::shared_ptr<const Buffer> buffer;
    VoiceSettings settings;
    bool playing = false;
    double position = 0.0;  // in the clip's frames
    // A streamed clip's reader and the block of it last read, which starts at frame `blockStart`.
    std::unique_ptr<SoundStream> stream;
    std::vector<int16_t> block;
    int64_t blockStart = 0;
};

MixingAudioDevice::MixingAudioDevice(int sampleRate) : sampleRate_(sampleRate) {}

// Defined here, where Voice is complete, because destroying the map's unique_ptr<Voice> needs the
// full type.
MixingAudioDevice::~MixingAudioDevice() = default;

AudioBufferId MixingAudioDevice::CreateBuffer(const DecodedSound& sound, std::string_view name) {
    auto buffer = std::make_shared<Buffer>();
    buffer->name = name;
    buffer->channels = sound.channels;
    buffer->sampleRate = sound.sampleRate;
    buffer->frames = sound.FrameCount();
    buffer->samples = sound.samples;
    buffers_.emplace(nextBuffer_, std::move(buffer));
    return nextBuffer_++;
}

AudioBufferId MixingAudioDevice::CreateStream(SoundStreamOpener open, const StreamFormat& format,
                                              std::string_view name) {
    auto buffer = std::make_shared<Buffer>();
    buffer->name = name;
    buffer->channels = format.channels;
    buffer->sampleRate = format.sampleRate;
    // Rounded, so a product a hair under a whole number does not lose a frame: 2.5 s at 44100
    // gives 110250.
    buffer->frames = static_cast<int64_t>(std::llround(format.seconds * format.sampleRate));
    buffer->open = std::move(open);
    buffers_.emplace(nextBuffer_, std::move(buffer));
    return nextBuffer_++;
}

AudioVoiceId MixingAudioDevice::CreateVoice() {
    voices_.emplace(nextVoice_, std::make_unique<Voice>());
    return nextVoice_++;
}

void MixingAudioDevice::DestroyVoice(AudioVoiceId voice) { voices_.erase(voice); }

void MixingAudioDevice::SetVoice(AudioVoiceId voice, const VoiceSettings& settings) {
    if (const auto found = voices_.find(voice); found != voices_.end()) found->second->settings = settings;
}

void MixingAudioDevice::Play(AudioVoiceId voice, AudioBufferId buffer) {
    const auto found = voices_.find(voice);
    const auto clip = buffers_.find(buffer);
    if (found == voices_.end() || clip == buffers_.end()) return;
    Voice& state = *found->second;
    state.buffer = clip->second;
    state.position = 0.0;
    // An empty clip never starts, so Advance can rely on at least one frame to read and on a
    // non-zero divisor when it wraps a loop.
    state.playing = state.buffer->frames > 0;
    // The new reader starts at frame 0; a block left from the previous play would be mistaken for
    // this clip's samples.
    state.block.clear();
    state.blockStart = 0;
    state.stream = state.buffer->open ? state.buffer->open() : nullptr;
}

void MixingAudioDevice::Stop(AudioVoiceId voice) {
    if (const auto found = voices_.find(voice); found != voices_.end()) {
        found->second->playing = false;
        found->second->stream.reset();
    }
}

bool MixingAudioDevice::IsPlaying(AudioVoiceId voice) const {
    const auto found = voices_.find(voice);
    return found != voices_.end() && found->second->playing;
}

void MixingAudioDevice::ReadFrame(Voice& voice, int64_t index, float& left, float& right) {
    const Buffer& buffer = *voice.buffer;
    const int channels = buffer.channels;
    const int16_t* frame = nullptr;
    if (!voice.stream) {
        frame = buffer.samples.data() + index * channels;
    } else {
        const int64_t blockFrames = static_cast<int64_t>(voice.block.size()) / channels;
        if (index < voice.blockStart || index >= voice.blockStart + blockFrames) {
            // Voices read forwards; a loop back to the start rewinds the file.
            if (index < voice.blockStart) {
                voice.stream->Rewind();
                voice.blockStart = 0;
                voice.block.clear();
            }
            // Moves past the old block before overwriting it. For index 20000 straight after Play,
            // blocks starting at 0, 8192 and 16384 are read in turn, and the frame is found at
            // offset 3616 of the last.
            while (index >= voice.blockStart + static_cast<int64_t>(voice.block.size()) / channels) {
                voice.blockStart += static_cast<int64_t>(voice.block.size()) / channels;
                voice.block.resize(kStreamBlockFrames * channels);
                const int64_t read = voice.stream->Read(voice.block.data(), kStreamBlockFrames);
                voice.block.resize(read * channels);
                if (read == 0) {
                    left = right = 0.0f;  // the file ended before its header said
                    return;
                }
            }
        }
        frame = voice.block.data() + (index - voice.blockStart) * channels;
    }
    left = static_cast<float>(frame[0]) / 32768.0f;
    right = channels == 2 ? static_cast<float>(frame[1]) / 32768.0f : left;
}

void MixingAudioDevice::Advance(double seconds) {
    const int64_t before = static_cast<int64_t>(mix_.size() / 2);
    clock_ += seconds;
    // Rounds the total time, not each step, so errors do not add up: ten steps of 0.001 s give 441
    // frames, where rounding 44.1 each time would give 440. A step too short to complete a frame
    // still counts through `clock_`.
    const int64_t after = static_cast<int64_t>(std::llround(clock_ * sampleRate_));
    if (after <= before) return;
    mix_.resize(static_cast<size_t>(after) * 2, 0.0f);
    for (auto& [id, owned] : voices_) {
        Voice& voice = *owned;
        if (!voice.playing) continue;
        const Buffer& buffer = *voice.buffer;
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 moves 0.5 per frame of a 44100
        // Hz mix.
        const double step =
            voice.settings.pitch * static_cast<float>(buffer.sampleRate) / static_cast<float>(sampleRate_);
        float leftGain = voice.settings.gain;
        float rightGain = voice.settings.gain;
        if (buffer.channels == 1) {
            // Pan -1 to 1 becomes an angle of 0 to 90 degrees. Centre gives both sides about
            // 0.707, and the squares of the two gains add up to 1 at every pan.
            const double angle = (std::clamp(voice.settings.pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
            leftGain *= static_cast<float>(std::cos(angle));
            rightGain *= static_cast<float>(std::sin(angle));
        }
        for (int64_t out = before; out < after && voice.playing; ++out) {
            const auto index = static_cast<int64_t>(voice.position);
            const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
            int64_t next = index + 1;
            // After the last frame a loop blends towards frame 0, while a single play holds the
            // last frame.
            if (next >= buffer.frames) next = voice.settings.loop ? 0 : index;
            float l0 = 0.0f, r0 = 0.0f, l1 = 0.0f, r1 = 0.0f;
            ReadFrame(voice, index, l0, r0);
            // On a whole position the second frame would have weight 0; skipping it also spares a
            // streamed loop a needless rewind.
            if (fraction > 0.0f) ReadFrame(voice, next, l1, r1);
            mix_[out * 2] += leftGain * (l0 + (l1 - l0) * fraction);
            mix_[out * 2 + 1] += rightGain * (r0 + (r1 - r0) * fraction);
            voice.position += step;
            if (voice.position < static_cast<double>(buffer.frames)) continue;
            if (voice.settings.loop) {
                // Keeps the overshoot so the loop stays in time: 100.3 in a 100-frame clip becomes
                // 0.3. The remainder also covers a step longer than the clip.
                voice.position = std::fmod(voice.position, static_cast<double>(buffer.frames));
            } else {
                voice.playing = false;
                voice.stream.reset();
            }
        }
    }
    // Scales only the frames added by this call, as earlier ones already carry the gain of their
    // time.
    for (int64_t out = before * 2; out < after * 2; ++out) mix_[out] *= masterGain_;
}

DecodedSound MixingAudioDevice::Recording() const {
    DecodedSound sound;
    sound.channels = 2;
    sound.sampleRate = sampleRate_;
    sound.samples.reserve(mix_.size());
    for (const float value : mix_) {
        // Summed voices can exceed full scale, so the clamp comes before the conversion: 1.5
        // becomes 32767 instead of overflowing.
        sound.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)));
    }
    return sound;
}

}  // namespace leapling
