#include "ScoreRenderer.h"

#include "DrumKit.h"
#include "SeededRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace leapling::audio {
namespace {

constexpr double kRate = ScoreRenderer::kSampleRate;
// A note cut short by the next note on its channel fades this fast instead of clicking.
constexpr double kCutFade = 0.004;
constexpr double kShortestAttack = 0.002;
// A score that does not loop may ring on this long after its last row.
constexpr double kLongestRingOut = 4.0;

struct Note {
    size_t start;
    size_t gateEnd;  // sample where the note lets go (note-off or the next note)
    bool cut;        // let go by the next note: fast fade instead of the release
    int pitch;
    const Instrument* instrument;
};

struct Mix {
    std::vector<float> dry;
    std::vector<float> echo;  // what is sent to the echo

    explicit Mix(size_t frames) : dry(frames), echo(frames) {}

    void Add(size_t at, double value, const Instrument& instrument) {
        if (at >= dry.size()) return;
        dry[at] += static_cast<float>(value);
        echo[at] += static_cast<float>(value * instrument.echo);
    }
};

double PolyBlep(double t, double step) {
    if (t < step) {
        t /= step;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - step) {
        t = (t - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One note from its own start, so the same note sounds the same wherever it falls: the loop seam relies on it.
void RenderNote(const Note& note, uint64_t seed, Mix& mix) {
    const Instrument& in = *note.instrument;
    const double attack = std::max(in.attack, kShortestAttack);
    const double gate = static_cast<double>(note.gateEnd - note.start) / kRate;
    const auto level = [&](double t) {
        if (t < attack) return t / attack;
        if (t < attack + in.decay) return 1.0 - (1.0 - in.sustain) * (t - attack) / in.decay;
        return in.sustain;
    };
    const double heldLevel = level(gate);
    const double letGo = note.cut ? kCutFade : in.release;
    const auto frames = static_cast<size_t>((gate + letGo) * kRate);
    const double baseHz = 440.0 * std::exp2((note.pitch - 69) / 12.0);
    double phase = 0;
    // The noise channel's shift register, as in the old sound chips: 15 bits, tapped at bit 1 for hiss or bit 6
    // for the short metallic loop; the note's pitch sets how fast it shifts.
    auto shift = static_cast<uint32_t>((seed & 0x7fff) | 1);
    const unsigned tap = in.shortNoise ? 6 : 1;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = t < gate ? level(t) : heldLevel * std::max(0.0, 1.0 - (t - gate) / letGo);
        double vibrato = 0;
        if (in.vibratoDepth > 0 && t > in.vibratoDelay) {
            vibrato = in.vibratoDepth * std::sin(2.0 * std::numbers::pi * in.vibratoRate * (t - in.vibratoDelay));
        }
        const double hz = baseHz * std::exp2(vibrato / 12.0);
        double value = 0;
        switch (in.kind) {
            case Instrument::Kind::Pulse: {
                const double step = hz / kRate;
                value = (phase < in.duty ? 1.0 : -1.0) + PolyBlep(phase, step) -
                    PolyBlep(std::fmod(phase + 1.0 - in.duty, 1.0), step);
                value -= 2.0 * in.duty - 1.0;  // no DC, so notes starting and stopping do not thump
                phase += step;
                break;
            }
            case Instrument::Kind::Triangle:
                value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
                phase += hz / kRate;
                break;
            case Instrument::Kind::Noise:
                value = (shift & 1u) ? 1.0 : -1.0;
                for (phase += hz * 8.0 / kRate; phase >= 1.0; phase -= 1.0) {
                    const uint32_t feedback = (shift ^ (shift >> tap)) & 1u;
                    shift = (shift >> 1) | (feedback << 14);
                }
                break;
            case Instrument::Kind::Drums:
                break;
        }
        if (in.kind != Instrument::Kind::Noise) phase -= std::floor(phase);
        mix.Add(note.start + i, value * envelope * in.volume, in);
    }
}

size_t EchoFrames(const Score& score) {
    return static_cast<size_t>(std::lround(score.echoRows * score.SecondsPerRow() * kRate));
}

void AddEcho(const Score& score, Mix& mix) {
    if (score.echoRows <= 0) return;
    const size_t delay = EchoFrames(score);
    std::vector<float> line(mix.echo.size(), 0.0f);
    for (size_t i = delay; i < line.size(); ++i) {
        line[i] = mix.echo[i - delay] + static_cast<float>(score.echoFeedback) * line[i - delay];
        mix.dry[i] += line[i];
    }
}

// How many passes a looping score plays before the one it keeps: enough for everything that earlier passes
// leave ringing (releases, drum tails, the echo feeding back on itself) to have died away as it would in an
// endless repeat, so the kept pass is the same whatever came before it.
size_t PassesBefore(const Score& score, size_t loop, const DrumKit& kit) {
    double ringing = static_cast<double>(kit.Longest());
    for (const Instrument& instrument : score.instruments) ringing = std::max(ringing, instrument.release * kRate);
    if (score.echoRows > 0) {
        // Until the echo has fallen by 140 dB, below anything a 16-bit file can hold.
        const double repeats = score.echoFeedback > 0 ? std::ceil(std::log(1e-7) / std::log(score.echoFeedback)) : 1;
        ringing += repeats * static_cast<double>(EchoFrames(score));
    }
    return std::max<size_t>(1, static_cast<size_t>(std::ceil(ringing / static_cast<double>(loop))));
}

}  // namespace

size_t ScoreRenderer::LoopFrames(const Score& score) {
    return static_cast<size_t>(std::lround(static_cast<double>(score.Rows()) * score.SecondsPerRow() * kRate));
}

std::vector<float> ScoreRenderer::Render(const Score& score) {
    // A looping score plays a few times and the last pass is kept: by then everything the end of a pass leaves
    // ringing has rung into the start of the next.
    const DrumKit kit(score.seed, kSampleRate);
    const size_t loop = LoopFrames(score);
    const size_t warmUp = score.loops ? PassesBefore(score, loop, kit) : 0;
    const size_t passes = warmUp + 1;
    const size_t timeline = loop * passes + static_cast<size_t>(kLongestRingOut * kRate);
    const double rowFrames = score.SecondsPerRow() * kRate;
    // Rows are placed from the start of their pass, so each pass lines up with the others sample for sample.
    const auto rowStart = [&](size_t pass, size_t row) {
        return pass * loop + static_cast<size_t>(std::lround(static_cast<double>(row) * rowFrames));
    };

    Mix mix(timeline);
    for (size_t channel = 0; channel < kChannelCount; ++channel) {
        std::vector<Note> notes;
        const auto letGo = [&notes](size_t at, bool cut) {
            if (!notes.empty() && notes.back().gateEnd == 0) {
                notes.back().gateEnd = at;
                notes.back().cut = cut;
            }
        };
        for (size_t pass = 0; pass < passes; ++pass) {
            size_t row = 0;
            for (const size_t index : score.order) {
                const Pattern& pattern = score.patterns[index];
                const std::vector<Cell>& cells = pattern.channels[channel];
                for (size_t r = 0; r < cells.size(); ++r) {
                    const Cell& cell = cells[r];
                    const size_t at = rowStart(pass, row + r);
                    const Instrument& instrument = score.instruments[static_cast<size_t>(cell.instrument)];
                    if (cell.kind == Cell::Kind::Drums) {
                        for (unsigned bit = 1; bit <= Cell::Crash; bit <<= 1) {
                            if (!(cell.drums & bit)) continue;
                            const std::vector<float>& piece = kit.Piece(static_cast<Cell::Drum>(bit));
                            for (size_t i = 0; i < piece.size(); ++i) {
                                mix.Add(at + i, piece[i] * instrument.volume, instrument);
                            }
                        }
                    } else if (cell.kind == Cell::Kind::Off) {
                        letGo(at, false);
                    } else if (cell.kind == Cell::Kind::Note) {
                        letGo(at, true);
                        notes.push_back(Note{at, 0, false, cell.note, &instrument});
                    }
                }
                row += pattern.rows;
            }
        }
        // A note still held at the very end: looping, it is cut by the end of the timeline, like every
        // other; once through, it lets go where the last row ends.
        letGo(score.loops ? timeline : loop, false);
        const uint64_t seed = SeededRandom::Mix(score.seed, 100 + channel);
        for (const Note& note : notes) RenderNote(note, seed, mix);
    }
    AddEcho(score, mix);

    const size_t from = warmUp * loop;
    size_t to = score.loops ? from + loop : timeline;
    if (!score.loops) {
        // Ring out until silence, then fade the last few milliseconds to zero.
        while (to > loop && std::abs(mix.dry[to - 1]) < 1e-4f) --to;
        const size_t fade = std::min(to - from, static_cast<size_t>(0.01 * kRate));
        for (size_t i = 0; i < fade; ++i) mix.dry[to - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    std::vector<float> out(mix.dry.begin() + static_cast<std::ptrdiff_t>(from),
                           mix.dry.begin() + static_cast<std::ptrdiff_t>(to));
    for (float& sample : out) sample *= static_cast<float>(score.volume);
    return out;
}

}  // namespace leapling::audio
