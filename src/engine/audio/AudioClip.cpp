/*
 * Both constructors copy what the clip reports out of the sound data or stream header, keeping no
 * samples.
 */
#include "engine/audio/AudioClip.h"

namespace leapling {

// Seconds() counts frames: 88200 stereo samples at 44100 Hz give 1.0.
AudioClip::AudioClip(std::string name, const DecodedSound& sound, AudioBufferId buffer)
    : name_(std::move(name)),
      length_(sound.Seconds()),
      channels_(sound.channels),
      sampleRate_(sound.sampleRate),
      buffer_(buffer),
      streamed_(false) {}

AudioClip::AudioClip(std::string name, const StreamFormat& format, AudioBufferId buffer)
    : name_(std::move(name)),
      length_(format.seconds),
      channels_(format.channels),
      sampleRate_(format.sampleRate),
      buffer_(buffer),
      streamed_(true) {}

}  // namespace leapling
