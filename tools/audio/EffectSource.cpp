/*
 * Turns the JSON text of a sound effect into an EffectSource, or throws SourceError at the first
 * problem. Parse reads the text into a JSON tree and wraps its root in an ObjectReader; nested
 * objects and array elements get readers of their own, which are passed to callbacks such as
 * ReadLayer. Each reader notes the keys it is asked for, and Finish, which has to come after the
 * last read, rejects the others. A key that is absent leaves the target's default in place.
 */
#include "EffectSource.h"

#include "SeededRandom.h"
#include "SourceError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>

namespace leapling::audio {
namespace {

using nlohmann::json;

// Reads one JSON object, key by key, and refuses keys nobody asked for, so a misspelt key is an error rather
// than a silent default.
class ObjectReader {
public:
    // The object and the file name are held by reference and must outlive the reader; the path is
    // its own copy.
    ObjectReader(const json& object, std::string path, const std::string& file)
        : object_(object), path_(std::move(path)), file_(file) {
        if (!object_.is_object()) Fail(path_, "must be an object");
    }

    // Both bounds are allowed values. An absent key leaves value untouched, so the caller sets the
    // default beforehand.
    void Number(const char* key, double& value, double low, double high) {
        const json* found = Take(key);
        if (!found) return;
        if (!found->is_number()) Fail(Path(key), "must be a number");
        value = found->get<double>();
        if (value < low || value > high) {
            Fail(Path(key), "must be between " + Format(low) + " and " + Format(high) + ", not " + Format(value));
        }
    }

    void Object(const char* key, const std::function<void(ObjectReader&)>& read) {
        if (const json* found = Take(key)) {
            ObjectReader inner(*found, Path(key), file_);
            read(inner);
            inner.Finish();
        }
    }

    // Each element of an array of objects.
    void Array(const char* key, const std::function<void(ObjectReader&)>& read, bool required = false) {
        const json* found = Take(key);
        if (!found) {
            if (required) Fail(path_, std::string("needs \"") + key + "\"");
            return;
        }
        // An optional array may be empty, but a required one must have at least one element.
        if (!found->is_array() || (required && found->empty())) {
            Fail(Path(key), required ? "must be a non-empty array" : "must be an array");
        }
        for (size_t i = 0; i < found->size(); ++i) {
            // The index counts from zero and becomes part of the path, so a bad duty in the second
            // layer is reported at "layers[1].duty".
            ObjectReader inner((*found)[i], Path(key) + "[" + std::to_string(i) + "]", file_);
            read(inner);
            inner.Finish();
        }
    }

    // Looks the string up in names and stores the matching enum value. Anything but a string is
    // handled like an unknown name, and the error lists the choices in the map's alphabetical
    // order.
    template <typename Enum>
    void Choice(const char* key, Enum& value, const std::map<std::string, Enum>& names) {
        const json* found = Take(key);
        if (!found) return;
        const auto it = found->is_string() ? names.find(found->get<std::string>()) : names.end();
        if (it == names.end()) {
            std::string list;
            for (const auto& [name, unused] : names) list += (list.empty() ? "" : ", ") + name;
            Fail(Path(key), "must be one of " + list);
        }
        value = it->second;
    }

    // Walks the keys present in the object and fails on the first one that Take has not noted.
    // Called too early, it would reject valid keys that are still to be read.
    void Finish() const {
        for (const auto& [key, unused] : object_.items()) {
            if (std::find(read_.begin(), read_.end(), key) == read_.end()) Fail(Path(key.c_str()), "unknown key");
        }
    }

    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        throw SourceError(file_, where, problem);
    }
    std::string Path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

private:
    // Notes the key even when it is absent, which does no harm because Finish looks only at keys
    // in the object. The result points into the JSON tree, null if there is no such key.
    const json* Take(const char* key) {
        read_.emplace_back(key);
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    // Shortens the six decimals of to_string: 0.02 goes from "0.020000" to "0.02", and 10 from
    // "10.000000" through "10." to "10". The decimal point stops the first erase, so the zeros of
    // whole numbers survive.
    static std::string Format(double value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    const json& object_;
    std::string path_;
    const std::string& file_;
    std::vector<std::string> read_;
};

constexpr double kLongest = 10.0;  // seconds: no effect is longer

// All keys are optional: an empty object gives a 440 Hz square wave lasting 0.3 s, from 0.1 s
// sustain and 0.2 s decay.
EffectLayer ReadLayer(ObjectReader& in) {
    EffectLayer layer;
    in.Choice("wave", layer.wave,
              std::map<std::string, EffectLayer::Wave>{{"square", EffectLayer::Wave::Square},
                                                       {"saw", EffectLayer::Wave::Saw},
                                                       {"sine", EffectLayer::Wave::Sine},
                                                       {"triangle", EffectLayer::Wave::Triangle},
                                                       {"noise", EffectLayer::Wave::Noise}});
    in.Number("duty", layer.duty, 0.02, 0.98);
    in.Number("dutySweep", layer.dutySweep, -10, 10);
    in.Number("frequency", layer.frequency, 10, 20000);
    in.Number("minFrequency", layer.minFrequency, 0, 20000);
    in.Number("slide", layer.slide, -100, 100);
    in.Number("slideChange", layer.slideChange, -1000, 1000);
    in.Object("envelope", [&layer](ObjectReader& envelope) {
        envelope.Number("attack", layer.attack, 0, kLongest);
        envelope.Number("sustain", layer.sustain, 0, kLongest);
        envelope.Number("punch", layer.punch, 0, 1);
        envelope.Number("decay", layer.decay, 0, kLongest);
    });
    in.Object("vibrato", [&layer](ObjectReader& vibrato) {
        vibrato.Number("depth", layer.vibratoDepth, 0, 24);
        vibrato.Number("rate", layer.vibratoRate, 0, 100);
    });
    // Steps with equal times keep their written order through the stable sort below, so the last
    // one written is the one EffectSynth uses.
    in.Array("arpeggio", [&layer](ObjectReader& step) {
        EffectLayer::Step value{0, 0};
        step.Number("time", value.time, 0, kLongest);
        step.Number("semitones", value.semitones, -48, 48);
        layer.arpeggio.push_back(value);
    });
    in.Number("repeat", layer.repeat, 0, kLongest);
    in.Object("lowPass", [&layer](ObjectReader& filter) {
        // A cutoff of 0 means no filter, so the mere presence of the object has to set another
        // value. Starting at the upper limit lets an object with only a sweep or resonance take
        // effect; the high-pass and phaser below work the same way.
        layer.lowPassCutoff = 20000;
        filter.Number("cutoff", layer.lowPassCutoff, 10, 20000);
        filter.Number("sweep", layer.lowPassSweep, -100, 100);
        filter.Number("resonance", layer.lowPassResonance, 0, 0.95);
    });
    in.Object("highPass", [&layer](ObjectReader& filter) {
        layer.highPassCutoff = 10;
        filter.Number("cutoff", layer.highPassCutoff, 10, 20000);
        filter.Number("sweep", layer.highPassSweep, -100, 100);
    });
    in.Object("phaser", [&layer](ObjectReader& phaser) {
        layer.phaserOffset = 1;
        phaser.Number("offset", layer.phaserOffset, 0.01, 20);
        phaser.Number("sweep", layer.phaserSweep, -200, 200);
    });
    in.Number("volume", layer.volume, 0, 4);
    in.Number("delay", layer.delay, 0, kLongest);
    // No part can be negative, so this fails only when attack, sustain and decay are all 0. It
    // must follow the envelope, or it would test the defaults.
    if (layer.Length() <= 0) in.Fail(in.Path("envelope"), "the layer has no length: give it a sustain or a decay");
    // Steps apply in time order whatever order they are written in.
    std::stable_sort(layer.arpeggio.begin(), layer.arpeggio.end(),
                     [](const EffectLayer::Step& a, const EffectLayer::Step& b) { return a.time < b.time; });
    return layer;
}

// The line of a byte offset, for JSON syntax errors.
int LineOf(const std::string& text, size_t byte) {
    // The offset is capped at the text's size, since an iterator must not go past the end.
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(byte, text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

}  // namespace

EffectSource EffectSource::Parse(const std::string& text, const std::string& file) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& error) {
        // nlohmann reports the byte just after the fault; step back so a fault at a line's end names that line.
        const size_t byte = error.byte > 0 ? error.byte - 1 : 0;
        throw SourceError(file, "line " + std::to_string(LineOf(text, byte)), "not valid JSON");
    }
    EffectSource source;
    // Computed from the raw text rather than the parsed values, so reformatting the file changes
    // the seed's input too.
    source.seed = SeededRandom::SeedOf(text);
    ObjectReader in(root, "", file);
    in.Number("gain", source.gain, 0, 4);
    // Layers keep their order in the file, which matters because EffectSynth mixes each layer's
    // index into its noise seed.
    in.Array(
        "layers", [&source](ObjectReader& layer) { source.layers.push_back(ReadLayer(layer)); }, true);
    in.Finish();
    return source;
}

}  // namespace leapling::audio
