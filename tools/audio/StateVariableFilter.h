#pragma once

namespace leapling::audio {

// A two-pole state-variable filter giving low-, band- and high-pass at once; the cutoff may move every sample,
// which the effect synthesiser's filter sweeps rely on.
class StateVariableFilter {
public:
    struct Output {
        double low;
        double band;
        double high;
    };

    // resonance 0 is a flat response, towards 1 a sharper and sharper peak at the cutoff.
    void Set(double cutoffHz, double resonance, double sampleRate);
    Output Process(double input);

private:
    double frequency_ = 0;
    double damping_ = 1.4;
    double low_ = 0;
    double band_ = 0;
};

}  // namespace leapling::audio
