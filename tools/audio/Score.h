#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace leapling::audio {

// A piece of music for the pattern sequencer: a few instruments, patterns of rows for five fixed channels
// (two pulse waves, a triangle, a noise channel and synthesised drums), and the order the patterns play in.
// The text format is described in docs/sound-and-music.md.
struct Instrument {
    enum class Kind { Pulse, Triangle, Noise, Drums };

    std::string name;
    Kind kind = Kind::Pulse;
    double volume = 0.5;
    double attack = 0.002;      // seconds
    double decay = 0.1;         // seconds, down to the sustain level
    double sustain = 1.0;       // level held while the note lasts
    double release = 0.05;      // seconds, after a note-off
    double duty = 0.5;          // pulse only
    double vibratoDepth = 0.0;  // semitones
    double vibratoRate = 5.0;   // hertz
    double vibratoDelay = 0.2;  // seconds into the note
    double echo = 0.0;          // share sent to the score's echo
    bool shortNoise = false;    // noise only: the metallic short loop instead of hiss
};

enum class Channel { Pulse1, Pulse2, Triangle, Noise, Drums };
constexpr size_t kChannelCount = 5;

// One row of one channel.
struct Cell {
    enum class Kind { Empty, Note, Off, Drums };
    // Drum pieces, as bits of `drums`.
    enum Drum : unsigned { Kick = 1, Snare = 2, ClosedHat = 4, OpenHat = 8, Tom = 16, Crash = 32 };

    Kind kind = Kind::Empty;
    int note = 0;  // MIDI number: 60 is middle C (C4), 69 the A at 440 Hz
    unsigned drums = 0;
    int instrument = 0;  // index into Score::instruments: the instrument of the cell's line
};

struct Pattern {
    std::string name;
    std::array<std::vector<Cell>, kChannelCount> channels;  // every used channel has `rows` cells
    size_t rows = 0;
};

struct Score {
    double tempo = 0;  // beats per minute
    int rowsPerBeat = 4;
    double volume = 1.0;  // of the whole mix
    double echoRows = 0;  // 0 = no echo
    double echoFeedback = 0.3;
    bool loops = false;  // false: plays once and rings out
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<size_t> order;  // indices into `patterns`
    uint64_t seed = 0;          // from the file's text

    size_t Rows() const;
    double SecondsPerRow() const { return 60.0 / (tempo * rowsPerBeat); }

    // Throws SourceError naming the file and the line.
    static Score Parse(const std::string& text, const std::string& file);
};

}  // namespace leapling::audio
