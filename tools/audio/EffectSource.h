#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace leapling::audio {

// One voice of a sound effect, in the spirit of the classic retro effect generators: an oscillator whose pitch
// slides, wobbles and jumps, shaped by an attack/sustain/punch/decay envelope and run through filters.
// Times are in seconds, pitches in hertz, slides in octaves per second.
struct EffectLayer {
    enum class Wave { Square, Saw, Sine, Triangle, Noise };
    struct Step {
        double time;       // seconds after the start (or the last repeat)
        double semitones;  // pitch offset from then on, against the unshifted pitch
    };

    Wave wave = Wave::Square;
    double duty = 0.5;       // square only: the high part of each period
    double dutySweep = 0.0;  // per second
    double frequency = 440.0;
    double minFrequency = 0.0;  // a falling slide ends the layer here; 0 = never
    double slide = 0.0;
    double slideChange = 0.0;  // octaves per second, per second
    double attack = 0.0;
    double sustain = 0.1;
    double punch = 0.0;  // extra loudness at the start of the sustain, 0 to 1
    double decay = 0.2;
    double vibratoDepth = 0.0;  // semitones
    double vibratoRate = 0.0;   // hertz
    std::vector<Step> arpeggio;
    double repeat = 0.0;         // restarts pitch, slide and arpeggio this often; 0 = never
    double lowPassCutoff = 0.0;  // 0 = no filter
    double lowPassSweep = 0.0;   // octaves per second
    double lowPassResonance = 0.0;
    double highPassCutoff = 0.0;
    double highPassSweep = 0.0;
    double phaserOffset = 0.0;  // milliseconds; 0 = no phaser
    double phaserSweep = 0.0;   // milliseconds per second
    double volume = 1.0;
    double delay = 0.0;  // start time within the effect

    double Length() const { return attack + sustain + decay; }
};

// A sound effect source file: a JSON object with a "layers" array of layer objects and an optional "gain".
class EffectSource {
public:
    std::vector<EffectLayer> layers;
    double gain = 1.0;
    uint64_t seed = 0;  // from the file's text: editing the file is the only way to change its noise

    // Throws SourceError naming the file and the key (or the line, for broken JSON).
    static EffectSource Parse(const std::string& text, const std::string& file);
};

}  // namespace leapling::audio
