#pragma once

#include "engine/audio/AudioDevice.h"

#include <string>

namespace leapling {

// A loaded sound, by the name content uses for it ("Jump", "Area1"). Its samples live in the audio device, or
// stay in its file for a streamed clip; the clip keeps what the game asks about.
class AudioClip {
public:
    AudioClip(std::string name, const DecodedSound& sound, AudioBufferId buffer);
    // A clip streamed from its file.
    AudioClip(std::string name, const StreamFormat& format, AudioBufferId buffer);

    const std::string& Name() const { return name_; }
    double Length() const { return length_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    AudioBufferId Buffer() const { return buffer_; }
    // Read from its file while it plays rather than held decoded.
    bool Streamed() const { return streamed_; }

private:
    std::string name_;
    double length_;
    int channels_;
    int sampleRate_;
    AudioBufferId buffer_;
    bool streamed_;
};

}  // namespace leapling
