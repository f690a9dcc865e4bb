/*
 * Keeps time for voices without producing samples. Play copies the clip's name and length into the
 * voice, so Advance needs no buffer lookup. Advance moves each playing voice by the time step
 * times its pitch, then wraps or stops it once it reaches that length.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <cmath>

namespace leapling {

AudioBufferId SilentAudioDevice::CreateBuffer(const DecodedSound& sound, std::string_view name) {
    buffers_.emplace(nextBuffer_, Buffer{std::string(name), sound.Seconds()});
    return nextBuffer_++;
}

AudioBufferId SilentAudioDevice::CreateStream(SoundStreamOpener, const StreamFormat& format, std::string_view name) {
    buffers_.emplace(nextBuffer_, Buffer{std::string(name), format.seconds});
    return nextBuffer_++;
}

AudioVoiceId SilentAudioDevice::CreateVoice() {
    voices_.emplace(nextVoice_, VoiceState{});
    return nextVoice_++;
}

void SilentAudioDevice::DestroyVoice(AudioVoiceId voice) { voices_.erase(voice); }

void SilentAudioDevice::SetVoice(AudioVoiceId voice, const VoiceSettings& settings) {
    if (const auto found = voices_.find(voice); found != voices_.end()) found->second.voice.settings = settings;
}

// Restarts a voice that is already playing; an unknown voice or buffer changes nothing.
void SilentAudioDevice::Play(AudioVoiceId voice, AudioBufferId buffer) {
    const auto found = voices_.find(voice);
    const auto clip = buffers_.find(buffer);
    if (found == voices_.end() || clip == buffers_.end()) return;
    VoiceState& state = found->second;
    state.voice.clip = clip->second.name;
    state.length = clip->second.seconds;
    state.voice.position = 0.0;
    state.voice.playing = true;
}

void SilentAudioDevice::Stop(AudioVoiceId voice) {
    // The position stays where it was, unlike at a clip's natural end, which sets it to 0.
    if (const auto found = voices_.find(voice); found != voices_.end()) found->second.voice.playing = false;
}

bool SilentAudioDevice::IsPlaying(AudioVoiceId voice) const {
    const auto found = voices_.find(voice);
    return found != voices_.end() && found->second.voice.playing;
}

void SilentAudioDevice::Advance(double seconds) {
    for (auto& [id, state] : voices_) {
        Voice& voice = state.voice;
        if (!voice.playing) continue;
        voice.position += seconds * voice.settings.pitch;
        if (voice.position < state.length) continue;
        // Looping keeps the overshoot: in a clip of 2 seconds, 2.2 goes on at 0.2. A clip without
        // length stops even when set to loop, since a remainder by zero is not a number.
        if (voice.settings.loop && state.length > 0.0) {
            voice.position = std::fmod(voice.position, state.length);
        } else {
            voice.playing = false;
            voice.position = 0.0;
        }
    }
}

// Returns copies, so the result does not follow later changes. Ids count upwards and the map is
// walked in id order, which gives the order of creation.
std::vector<SilentAudioDevice::Voice> SilentAudioDevice::PlayingVoices() const {
    std::vector<Voice> playing;
    for (const auto& [id, state] : voices_) {
        if (state.voice.playing) playing.push_back(state.voice);
    }
    return playing;
}

}  // namespace leapling
