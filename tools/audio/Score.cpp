/*
 * Turns the text of a score into a Score in one pass, with no lookahead: an instrument must be
 * defined before a pattern line uses it, and a pattern must be closed before an order names it.
 * Each line is split into words and goes to one of two grammars, depending on whether a pattern is
 * open. Names are resolved to indices at once, so the finished Score holds no unresolved
 * references. The first problem throws a SourceError and no partial Score comes out. Checks that
 * need the whole text run after the last line.
 */
#include "Score.h"

#include "SeededRandom.h"
#include "SourceError.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace leapling::audio {
namespace {

// The enum values double as indices into Pattern::channels. EndPattern also walks this map, so
// when several channels have a wrong length, the alphabetically first one is reported.
const std::map<std::string, Channel> kChannels = {{"pulse1", Channel::Pulse1},
                                                  {"pulse2", Channel::Pulse2},
                                                  {"triangle", Channel::Triangle},
                                                  {"noise", Channel::Noise},
                                                  {"drums", Channel::Drums}};
const std::map<std::string, Instrument::Kind> kKinds = {{"pulse", Instrument::Kind::Pulse},
                                                        {"triangle", Instrument::Kind::Triangle},
                                                        {"noise", Instrument::Kind::Noise},
                                                        {"drums", Instrument::Kind::Drums}};
const std::map<char, Cell::Drum> kDrums = {{'k', Cell::Kick},    {'s', Cell::Snare}, {'h', Cell::ClosedHat},
                                           {'o', Cell::OpenHat}, {'t', Cell::Tom},   {'c', Cell::Crash}};

// Tells Track which kind of instrument a channel accepts; both pulse channels share one kind, so
// an instrument can move between them.
Instrument::Kind KindOf(Channel channel) {
    switch (channel) {
        case Channel::Pulse1:
        case Channel::Pulse2:
            return Instrument::Kind::Pulse;
        case Channel::Triangle:
            return Instrument::Kind::Triangle;
        case Channel::Noise:
            return Instrument::Kind::Noise;
        case Channel::Drums:
            return Instrument::Kind::Drums;
    }
    return Instrument::Kind::Pulse;
}

// Reads the text line by line; every error names the file and the current line.
class Parser {
public:
    // Keeps references to both strings, so they must outlive the parser; Score::Parse meets this
    // by running it within one expression.
    Parser(const std::string& text, const std::string& file) : text_(text), file_(file) {}

    // Can run only once per parser, because the result is moved out of score_ at the end.
    Score Run() {
        // The seed covers the raw text, comments and spacing included, so even an edit that
        // changes no note gives different noise.
        score_.seed = SeededRandom::SeedOf(text_);
        std::istringstream lines(text_);
        std::string line;
        while (std::getline(lines, line)) {
            // Counted before the line is looked at, so numbers start at 1 and blank or comment
            // lines count too.
            ++line_;
            std::istringstream words(line);
            std::vector<std::string> tokens;
            // A word starting with '#' starts a comment; inside a word it is a sharp (F#4).
            for (std::string word; words >> word && word[0] != '#';) tokens.push_back(word);
            if (!tokens.empty()) Statement(tokens);
        }
        // The text ended inside a pattern, so the error points to the line that opened it rather
        // than to the last line read.
        if (pattern_) Fail("pattern '" + pattern_->name + "' has no \"end\"", patternLine_);
        if (score_.tempo <= 0) Fail("the score needs a \"tempo\"", 0);
        if (score_.order.empty()) Fail("the score needs an \"order\" naming the patterns to play", 0);
        return std::move(score_);
    }

private:
    void Statement(const std::vector<std::string>& tokens) {
        const std::string& word = tokens[0];
        // While a pattern is open, every word but "end" is taken as a channel name, so a "tempo"
        // or a second "pattern" in there fails as an unknown channel.
        if (pattern_) {
            if (word == "end") return EndPattern();
            return Track(tokens);
        }
        if (word == "tempo") {
            Arguments(tokens, 1);
            score_.tempo = Number(tokens[1], 20, 400);
        } else if (word == "rows") {
            Arguments(tokens, 1);
            score_.rowsPerBeat = static_cast<int>(Whole(tokens[1], 1, 16));
        } else if (word == "volume") {
            Arguments(tokens, 1);
            score_.volume = Number(tokens[1], 0, 4);
        } else if (word == "echo") {
            Arguments(tokens, 2);
            score_.echoRows = Number(tokens[1], 0.25, 64);
            score_.echoFeedback = Number(tokens[2], 0, 0.9);
        } else if (word == "loop") {
            // The wide range lets "loop 3" reach the explanation below instead of a plain range
            // error.
            Arguments(tokens, 1);
            // The game repeats a track's whole file, so the only loop point a file can have is its start.
            if (Whole(tokens[1], 0, 1e6) != 0) {
                Fail(
                    "the game repeats the whole file, so a track can only loop to order 0; leave out the orders "
                    "before the loop point");
            }
            score_.loops = true;
        } else if (word == "instrument") {
            DefineInstrument(tokens);
        } else if (word == "pattern") {
            Arguments(tokens, 1);
            if (PatternIndex(tokens[1]) >= 0) Fail("pattern '" + tokens[1] + "' is defined twice");
            score_.patterns.push_back(Pattern{tokens[1], {}, 0});
            // A pointer into the vector, which would dangle if the vector grew. It holds because
            // no pattern can be added until EndPattern clears it.
            pattern_ = &score_.patterns.back();
            patternLine_ = line_;
        } else if (word == "order") {
            if (tokens.size() < 2) Fail("\"order\" needs pattern names");
            for (size_t i = 1; i < tokens.size(); ++i) {
                // Patterns may repeat, and a further "order" line continues the list: "order A A
                // B" appends 0, 0, 1 if A and B were the first two defined.
                const int index = PatternIndex(tokens[i]);
                if (index < 0) Fail("\"order\" names the unknown pattern '" + tokens[i] + "'");
                score_.order.push_back(static_cast<size_t>(index));
            }
        } else {
            Fail("unknown statement '" + word + "'");
        }
    }

    // Fills a local Instrument from key=value words and adds it to the score only once all of them
    // are accepted. Settings left out keep the defaults in Score.h, and a key given twice takes
    // its last value.
    void DefineInstrument(const std::vector<std::string>& tokens) {
        if (tokens.size() < 3) Fail("\"instrument\" needs a name and a kind (pulse, triangle, noise or drums)");
        if (InstrumentIndex(tokens[1]) >= 0) Fail("instrument '" + tokens[1] + "' is defined twice");
        const auto kind = kKinds.find(tokens[2]);
        if (kind == kKinds.end()) Fail("unknown instrument kind '" + tokens[2] + "' (pulse, triangle, noise, drums)");
        Instrument instrument;
        instrument.name = tokens[1];
        instrument.kind = kind->second;
        // The setters write to the local instrument by reference, so the map must not outlive this
        // call. Each one carries its own range, which makes this the place to add a setting.
        const std::map<std::string, std::function<void(const std::string&)>> settings = {
            {"volume", [&](const std::string& v) { instrument.volume = Number(v, 0, 4); }},
            {"attack", [&](const std::string& v) { instrument.attack = Number(v, 0, 10); }},
            {"decay", [&](const std::string& v) { instrument.decay = Number(v, 0, 10); }},
            {"sustain", [&](const std::string& v) { instrument.sustain = Number(v, 0, 1); }},
            {"release", [&](const std::string& v) { instrument.release = Number(v, 0, 10); }},
            {"duty", [&](const std::string& v) { instrument.duty = Number(v, 0.05, 0.95); }},
            {"vibrato", [&](const std::string& v) { instrument.vibratoDepth = Number(v, 0, 12); }},
            {"vibratoRate", [&](const std::string& v) { instrument.vibratoRate = Number(v, 0, 50); }},
            {"vibratoDelay", [&](const std::string& v) { instrument.vibratoDelay = Number(v, 0, 10); }},
            {"echo", [&](const std::string& v) { instrument.echo = Number(v, 0, 1); }},
            {"mode",
             [&](const std::string& v) {
                 if (v != "long" && v != "short") Fail("\"mode\" must be long or short, not '" + v + "'");
                 instrument.shortNoise = v == "short";
             }},
        };
        for (size_t i = 3; i < tokens.size(); ++i) {
            const size_t equals = tokens[i].find('=');
            const std::string key = tokens[i].substr(0, equals);
            const auto setting = settings.find(key);
            // Without '=', the key is the whole word, so a bare "decay" would be found in the map;
            // the first test is what rejects it.
            if (equals == std::string::npos || setting == settings.end()) {
                Fail("instrument '" + instrument.name + "': unknown setting '" + tokens[i] + "' (write key=value)");
            }
            setting->second(tokens[i].substr(equals + 1));
        }
        score_.instruments.push_back(instrument);
    }

    // "CHANNEL INSTRUMENT: cells...": appends rows to one channel of the open pattern.
    void Track(const std::vector<std::string>& tokens) {
        const auto channel = kChannels.find(tokens[0]);
        if (channel == kChannels.end()) {
            Fail("unknown channel '" + tokens[0] + "' (pulse1, pulse2, triangle, noise, drums; or \"end\")");
        }
        if (tokens.size() < 2 || tokens[1].back() != ':') Fail("write the channel, its instrument and a colon");
        const std::string name = tokens[1].substr(0, tokens[1].size() - 1);
        const int instrument = InstrumentIndex(name);
        if (instrument < 0) Fail("unknown instrument '" + name + "'");
        // The renderer picks the waveform from the instrument's kind, not from the channel, so a
        // mismatch has to be stopped here.
        if (score_.instruments[static_cast<size_t>(instrument)].kind != KindOf(channel->second)) {
            Fail("instrument '" + name + "' cannot play on " + tokens[0]);
        }
        // Lines for the same channel add up: two lines of 16 cells make 32 rows, and each line may
        // name a different instrument.
        std::vector<Cell>& cells = pattern_->channels[static_cast<size_t>(channel->second)];
        for (size_t i = 2; i < tokens.size(); ++i) {
            if (tokens[i] == "|") continue;  // bar lines are for the reader
            Cell cell = ReadCell(tokens[i], channel->second == Channel::Drums);
            // Set on empty and note-off cells too, so every stored cell carries a valid instrument
            // index.
            cell.instrument = instrument;
            cells.push_back(cell);
        }
    }

    // Reads one cell without its instrument, which Track fills in. What a word means depends on
    // the channel: "-" is a note-off on the pitched and noise channels but an unknown drum on the
    // drum channel.
    Cell ReadCell(const std::string& token, bool drums) {
        Cell cell;
        if (token == ".") return cell;
        if (drums) {
            cell.kind = Cell::Kind::Drums;
            std::istringstream pieces(token);
            for (std::string piece; std::getline(pieces, piece, '+');) {
                const auto drum = piece.size() == 1 ? kDrums.find(piece[0]) : kDrums.end();
                if (drum == kDrums.end()) Fail("unknown drum '" + piece + "' (k, s, h, o, t, c, joined with +)");
                // Pieces are separate bits, so "k+h" gives 1 | 4 = 5, and naming a piece twice
                // changes nothing.
                cell.drums |= drum->second;
            }
            return cell;
        }
        if (token == "-") {
            cell.kind = Cell::Kind::Off;
            return cell;
        }
        static const std::map<char, int> kSteps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                   {'G', 7}, {'A', 9}, {'B', 11}};
        const auto step = kSteps.find(token[0]);
        size_t at = 1;
        int accidental = 0;
        // Only the second character can be an accidental, so the 'b' of "Bb5" is a flat; note
        // letters must be capitals.
        if (at < token.size() && (token[at] == '#' || token[at] == 'b')) accidental = token[at++] == '#' ? 1 : -1;
        // Exactly one octave digit must end the word. The unknown-letter test also protects the
        // use of step below, since Fail does not return.
        if (step == kSteps.end() || at + 1 != token.size() || token[at] < '0' || token[at] > '8') {
            Fail("'" + token + "' is not a note (C4, F#3, Bb5), '.', '-' or '|'");
        }
        cell.kind = Cell::Kind::Note;
        // Octave 0 starts at 12, so C4 is 12 * 5 = 60, F#3 is 48 + 5 + 1 = 54 and Bb5 is 72 + 11 -
        // 1 = 82.
        cell.note = 12 * (token[at] - '0' + 1) + step->second + accidental;
        return cell;
    }

    // Closes the open pattern once its channels agree in length. An unused channel may stay empty,
    // but a shorter one is refused rather than padded.
    void EndPattern() {
        size_t rows = 0;
        for (const auto& cells : pattern_->channels) rows = std::max(rows, cells.size());
        if (rows == 0) Fail("pattern '" + pattern_->name + "' has no rows");
        for (const auto& [name, channel] : kChannels) {
            const auto& cells = pattern_->channels[static_cast<size_t>(channel)];
            if (!cells.empty() && cells.size() != rows) {
                Fail("pattern '" + pattern_->name + "': " + name + " has " + std::to_string(cells.size()) +
                     " rows, the longest channel " + std::to_string(rows));
            }
        }
        pattern_->rows = rows;
        // Returns Statement to the top-level grammar and tells Run that the pattern was closed.
        pattern_ = nullptr;
    }

    void Arguments(const std::vector<std::string>& tokens, size_t count) {
        if (tokens.size() != count + 1) {
            Fail("\"" + tokens[0] + "\" takes " + std::to_string(count) + (count == 1 ? " value" : " values"));
        }
    }

    double Number(const std::string& text, double low, double high) {
        size_t used = 0;
        double value = 0;
        try {
            value = std::stod(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // std::stod stops at the first character it cannot use, so "120bpm" uses 3 of 6 characters
        // and is refused. It also accepts "nan", which would pass both range comparisons below.
        if (used != text.size() || !std::isfinite(value)) Fail("'" + text + "' is not a number");
        if (value < low || value > high) {
            std::ostringstream range;
            range << "'" << text << "' must be between " << low << " and " << high;
            Fail(range.str());
        }
        return value;
    }

    // Returns a double for the caller to cast; the range check has already bounded it, so the
    // casts to int cannot overflow.
    double Whole(const std::string& text, double low, double high) {
        const double value = Number(text, low, high);
        if (value != std::floor(value)) Fail("'" + text + "' must be a whole number");
        return value;
    }

    // Returns -1 for an unknown name, which serves both the duplicate check and the lookups. The
    // indices stay valid because patterns are only ever appended.
    int PatternIndex(const std::string& name) const {
        for (size_t i = 0; i < score_.patterns.size(); ++i) {
            if (score_.patterns[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }
    int InstrumentIndex(const std::string& name) const {
        for (size_t i = 0; i < score_.instruments.size(); ++i) {
            if (score_.instruments[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    [[noreturn]] void Fail(const std::string& problem) const { Fail(problem, line_); }
    // A line of 0 or less leaves the place empty in the error.
    [[noreturn]] void Fail(const std::string& problem, int line) const {
        throw SourceError(file_, line > 0 ? "line " + std::to_string(line) : "", problem);
    }

    const std::string& text_;
    const std::string& file_;
    Score score_;
    Pattern* pattern_ = nullptr;
    int patternLine_ = 0;
    int line_ = 0;
};

}  // namespace

// Counts a pattern once per appearance in the order: patterns of 64 and 32 rows played as 0, 0, 1
// give 160 rows.
size_t Score::Rows() const {
    size_t rows = 0;
    for (const size_t index : order) rows += patterns[index].rows;
    return rows;
}

Score Score::Parse(const std::string& text, const std::string& file) { return Parser(text, file).Run(); }

}  // namespace leapling::audio
