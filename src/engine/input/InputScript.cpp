/*
 * Turns a text script into device events sorted by frame, plays them into Input, and writes single
 * events back as script lines. Parse cuts the text into lines and gives each to a short-lived
 * LineReader, which splits it into tokens and returns a ScriptLine; Parse then checks order and
 * duplicates between lines and files the result. What one line leaves for later ones lives in
 * Parse, such as the last frame and each finger's last position. Feed and Length rely on the sort
 * that ends Parse. Bad input ends in a ContentError raised through FailAt.
 */
#include "engine/input/InputScript.h"

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"
#include "engine/input/Input.h"
#include "engine/input/InputNames.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cmath>
#include <type_traits>

namespace leapling {
namespace {

[[noreturn]] void FailAt(const std::string& label, int line, const std::string& problem) {
    throw ContentError(label + ":" + std::to_string(line) + ": " + problem);
}

// Reads a number only when it fills the whole text: "12" gives 12, while "12x" and "+12" give
// nothing. A value outside T's range gives nothing as well, so a seed of 4294967296 or -1 is
// refused, not wrapped.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// The shortest text that reads back to the same value.
template <class T>
std::string FormatNumber(T value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string PadToken(int pad) { return pad == 0 ? "pad" : "pad" + std::to_string(pad); }

std::string PointText(Vector2 point) { return FormatNumber(point.x) + " " + FormatNumber(point.y); }

// One line of a script, read.
struct ScriptLine {
    // Tells which fields below were filled: number is the frame rate for Fps and the time step for
    // FrameTime, and frame counts only for Events and FrameTime.
    enum class Kind { Blank, Fps, Seed, Meta, Events, FrameTime };
    Kind kind = Kind::Blank;
    int64_t frame = 0;
    double number = 0.0;
    uint32_t seed = 0;
    std::string metaName;
    std::string metaValue;
    // Events of the line's frame, and those of the frame after it (the release of a tap or a click).
    std::vector<InputEvent> now;
    std::vector<InputEvent> next;
};

// Reads one line. The tokens are views into the text given to the constructor, and the label and
// finger map are references, so a reader must not outlive any of them.
class LineReader {
public:
    // `fingers` keeps where each finger was last, for a lift written without a position.
    LineReader(const std::string& label, int line, std::string_view text, std::map<int64_t, Vector2>& fingers)
        : label_(label), line_(line), fingers_(fingers) {
        // Cutting at # before splitting drops a comment wherever it starts, even inside a name.
        // Carriage returns count as separators below, so files with Windows line ends read the
        // same.
        text = text.substr(0, text.find('#'));
        size_t at = 0;
        while (true) {
            at = text.find_first_not_of(" \t\r", at);
            if (at == std::string_view::npos) break;
            const size_t end = std::min(text.find_first_of(" \t\r", at), text.size());
            tokens_.push_back(text.substr(at, end - at));
            at = end;
        }
    }

    // The first token picks the kind of line, and forms of fixed length refuse extra tokens
    // through ExpectEnd. "@12 tap key Left Shift" splits into @12, tap, key, Left and Shift: the
    // frame comes from index 0, and ReadEvent starts at index 1.
    ScriptLine Read() {
        ScriptLine result;
        if (tokens_.empty()) return result;
        const std::string_view first = tokens_[0];
        if (first == "fps") {
            result.kind = ScriptLine::Kind::Fps;
            result.number = Number<double>(1, "frame rate");
            if (result.number <= 0.0) Fail("the frame rate must be greater than 0");
            ExpectEnd(2);
        } else if (first == "seed") {
            result.kind = ScriptLine::Kind::Seed;
            result.seed = Number<uint32_t>(1, "seed");
            ExpectEnd(2);
        } else if (first == "meta") {
            result.kind = ScriptLine::Kind::Meta;
            result.metaName = std::string(Token(1, "note name"));
            result.metaValue = Rest(2);
        } else if (first.starts_with('@')) {
            // A bound far beyond any run keeps "the next frame" of a tap a frame number too.
            constexpr int64_t kLastFrame = 1'000'000'000'000;
            const std::optional<int64_t> frame = ParseNumber<int64_t>(first.substr(1));
            if (!frame || *frame < 0 || *frame > kLastFrame) {
                Fail("\"" + std::string(first) + "\" is not a frame number (@0, @1, ... up to @" +
                     std::to_string(kLastFrame) + ")");
            }
            result.frame = *frame;
            ReadEvent(result);
        } else {
            Fail("expected \"@FRAME VERB ...\", \"fps F\", \"seed K\" or \"meta NAME ...\", got \"" +
                 std::string(first) + "\"");
        }
        return result;
    }

    [[noreturn]] void Fail(const std::string& problem) const { FailAt(label_, line_, problem); }

private:
    // Sets the kind to Events and lets dt change it to FrameTime, as a time step is no device
    // event. Verbs put what happens at once in now; a tap or click also puts its release in next.
    void ReadEvent(ScriptLine& result) {
        result.kind = ScriptLine::Kind::Events;
        const std::string_view verb = Token(1, "verb");
        if (verb == "down" || verb == "up" || verb == "tap") {
            ReadPress(result, verb);
        } else if (verb == "axis") {
            const int pad = Pad(2, "axis");
            const std::optional<PadAxis> axis = InputNames::PadAxisFromName(Token(3, "stick axis"));
            if (!axis) Fail("unknown stick axis \"" + std::string(tokens_[3]) + "\" (leftx, lefty, rightx, righty)");
            const float value = Number<float>(4, "stick value");
            if (value < -1.0f || value > 1.0f) Fail("a stick value is from -1 to 1, not " + std::string(tokens_[4]));
            ExpectEnd(5);
            result.now.push_back(InputEvent::PadAxisMove(pad, *axis, value));
        } else if (verb == "connect") {
            const int pad = Pad(2, "connect");
            result.now.push_back(InputEvent::PadConnected(pad, InputScript::WritableName(Rest(3))));
        } else if (verb == "disconnect") {
            const int pad = Pad(2, "disconnect");
            ExpectEnd(3);
            result.now.push_back(InputEvent::PadDisconnected(pad));
        } else if (verb == "touch") {
            ReadTouch(result);
        } else if (verb == "click") {
            const Vector2 point = Fraction(2);
            ExpectEnd(4);
            // The move goes first so that the press happens at the clicked point. The release
            // waits for the next frame, so the button stays down between the two.
            result.now = {InputEvent::MouseMove(point), InputEvent::MouseButton(0, true)};
            result.next = {InputEvent::MouseButton(0, false)};
        } else if (verb == "move") {
            if (Token(2, "device") != "mouse") {
                Fail("unknown device \"" + std::string(tokens_[2]) + "\" to move (mouse)");
            }
            const Vector2 point{Number<float>(3, "x"), Number<float>(4, "y")};
            ExpectEnd(5);
            result.now.push_back(InputEvent::MouseMove(point));
        } else if (verb == "dt") {
            result.kind = ScriptLine::Kind::FrameTime;
            result.number = Number<double>(2, "time step");
            if (result.number < 0.0) Fail("a time step cannot be negative");
            ExpectEnd(3);
        } else {
            Fail("unknown verb \"" + std::string(verb) +
                 "\" (down, up, tap, axis, connect, disconnect, touch, click, move, dt)");
        }
    }

    // Builds the press for the named device, then copies it and changes only the type to get the
    // release, so both mean the same key or button. down keeps the press, up the release, and tap
    // uses both, a frame apart.
    void ReadPress(ScriptLine& result, std::string_view verb) {
        const std::string_view device = Token(2, "device (key, pad or mouse)");
        InputEvent press;
        if (device == "key") {
            const std::string name = Rest(3);
            if (name.empty()) Fail("missing key name");
            const std::optional<int> key = InputNames::KeyFromName(name);
            if (!key) Fail("unknown key \"" + name + "\" (SDL's key names: \"Left\", \"A\", \"Left Shift\")");
            press = InputEvent::Key(*key, true);
        } else if (PadSlot(device)) {
            // PadSlot only had to find a number, so pad9 gets this far and Pad refuses it with a
            // message about the slot range.
            const int pad = Pad(2, "press");
            const std::optional<int> button = InputNames::PadButtonFromName(Token(3, "gamepad button"));
            if (!button) {
                Fail("unknown gamepad button \"" + std::string(tokens_[3]) +
                     "\" (0 to 13, dpup, dpdown, dpleft, dpright)");
            }
            ExpectEnd(4);
            press = InputEvent::PadButtonChange(pad, *button, true);
        } else if (device == "mouse") {
            const std::optional<int> button = ParseNumber<int>(Token(3, "mouse button"));
            if (!button || *button < 0 || *button >= kMouseButtonCount) {
                Fail("unknown mouse button \"" + std::string(tokens_[3]) + "\" (0 left, 1 right, 2 middle)");
            }
            ExpectEnd(4);
            press = InputEvent::MouseButton(*button, true);
        } else {
            Fail("unknown device \"" + std::string(device) + "\" (key, pad or mouse)");
        }
        InputEvent release = press;
        release.type = press.type == InputEventType::KeyDown ? InputEventType::KeyUp
            : press.type == InputEventType::PadButtonDown    ? InputEventType::PadButtonUp
                                                             : InputEventType::MouseUp;
        if (verb == "down") {
            result.now.push_back(press);
        } else if (verb == "up") {
            result.now.push_back(release);
        } else {
            result.now.push_back(press);
            result.next.push_back(release);
        }
    }

    void ReadTouch(ScriptLine& result) {
        const int64_t finger = Number<int64_t>(2, "finger id");
        const std::string_view phase = Token(3, "touch phase (down, move or up)");
        // A finger not seen before is added at a default position, so a lift without an earlier
        // touch still has a point to report. Through the reference, the assignment below updates
        // the map for later lines.
        Vector2& last = fingers_[finger];
        // Four tokens mean a lift without coordinates: after "@3 touch 1 move 0.4 0.6", the line
        // "@4 touch 1 up" lifts at 0.4 0.6.
        if (phase == "up" && tokens_.size() == 4) {
            result.now.push_back(InputEvent::Touch(InputEventType::TouchUp, finger, last));
            return;
        }
        InputEventType type = InputEventType::TouchUp;
        if (phase == "down") {
            type = InputEventType::TouchDown;
        } else if (phase == "move") {
            type = InputEventType::TouchMoved;
        } else if (phase != "up") {
            Fail("unknown touch phase \"" + std::string(phase) + "\" (down, move or up)");
        }
        last = Fraction(4);
        ExpectEnd(6);
        result.now.push_back(InputEvent::Touch(type, finger, last));
    }

    std::string_view Token(size_t index, const char* what) const {
        if (index >= tokens_.size()) Fail(std::string("missing ") + what);
        return tokens_[index];
    }

    void ExpectEnd(size_t count) const {
        if (tokens_.size() > count) Fail("unexpected \"" + std::string(tokens_[count]) + "\" at the end of the line");
    }

    // Joins the tokens with single spaces, whatever blanks stood between them. With no tokens left
    // it returns an empty text, and the callers decide: a missing key name fails, a note's value
    // may be empty.
    std::string Rest(size_t from) const {
        std::string text;
        for (size_t i = from; i < tokens_.size(); ++i) text += (text.empty() ? "" : " ") + std::string(tokens_[i]);
        return text;
    }

    template <class T>
    T Number(size_t index, const char* what) const {
        const std::string_view text = Token(index, what);
        std::optional<T> value = ParseNumber<T>(text);
        // "nan" and "inf" read as numbers but mean no frame rate, stick value or position.
        if constexpr (std::is_floating_point_v<T>) {
            if (value && !std::isfinite(*value)) value.reset();
        }
        if (!value) {
            Fail("bad number \"" + std::string(text) + "\" for the " + what +
                 (std::is_floating_point_v<T> ? "" : " (a whole number)"));
        }
        return *value;
    }

    // Two numbers from 0 to 1 at `index`: a point on the screen.
    Vector2 Fraction(size_t index) const {
        const Vector2 point{Number<float>(index, "x"), Number<float>(index + 1, "y")};
        if (point.x < 0.0f || point.x > 1.0f || point.y < 0.0f || point.y > 1.0f) {
            Fail("a screen position is two fractions from 0 to 1, not " + Rest(index));
        }
        return point;
    }

    // Returns whatever number follows pad, in range or not, and leaves the check against kMaxPads
    // to Pad. A bare pad is slot 0; padx gives nothing.
    static std::optional<int> PadSlot(std::string_view device) {
        if (device == "pad") return 0;
        if (!device.starts_with("pad")) return std::nullopt;
        return ParseNumber<int>(device.substr(3));
    }

    int Pad(size_t index, const char* verb) const {
        const std::string_view device = Token(index, "device (pad)");
        const std::optional<int> pad = PadSlot(device);
        if (!pad) Fail("unknown device \"" + std::string(device) + "\" to " + verb + " (pad, pad1, ...)");
        if (*pad < 0 || *pad >= kMaxPads) Fail("gamepad slot " + std::string(device) + " is not pad0 to pad7");
        return *pad;
    }

    const std::string& label_;
    int line_;
    std::map<int64_t, Vector2>& fingers_;
    std::vector<std::string_view> tokens_;
};

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& label) {
    InputScript script;
    script.label_ = label;
    std::map<int64_t, Vector2> fingers;
    int64_t lastFrame = 0;
    int lineNumber = 0;
    // With <=, an empty text or the part after a final newline gets one pass as a blank line. When
    // no newline is left, end is the text's size and start moves past it, which ends the loop.
    for (size_t start = 0; start <= text.size(); ++lineNumber) {
        const size_t end = std::min(text.find('\n', start), text.size());
        LineReader reader(label, lineNumber + 1, text.substr(start, end - start), fingers);
        start = end + 1;
        ScriptLine line = reader.Read();
        switch (line.kind) {
            case ScriptLine::Kind::Blank:
                continue;
            case ScriptLine::Kind::Fps:
                if (script.fps_) reader.Fail("a second fps line");
                script.fps_ = line.number;
                continue;
            case ScriptLine::Kind::Seed:
                if (script.seed_) reader.Fail("a second seed line");
                script.seed_ = line.seed;
                continue;
            case ScriptLine::Kind::Meta:
                script.meta_.emplace_back(std::move(line.metaName), std::move(line.metaValue));
                continue;
            case ScriptLine::Kind::Events:
            case ScriptLine::Kind::FrameTime:
                break;
        }
        // Compares the frames written in the lines, not the release a tap adds: "@5 down key B"
        // may follow "@5 tap key A", which has already filed an event for frame 6.
        if (line.frame < lastFrame) {
            reader.Fail("frame " + std::to_string(line.frame) + " comes after frame " + std::to_string(lastFrame) +
                        ": frame numbers cannot go backwards");
        }
        lastFrame = line.frame;
        // emplace leaves an existing time step alone and reports false, which is how a repeated dt
        // is noticed.
        if (line.kind == ScriptLine::Kind::FrameTime && !script.frameTimes_.emplace(line.frame, line.number).second) {
            reader.Fail("a second time step for frame " + std::to_string(line.frame));
        }
        for (InputEvent& event : line.now) script.entries_.push_back({line.frame, lineNumber + 1, std::move(event)});
        for (InputEvent& event : line.next) {
            script.entries_.push_back({line.frame + 1, lineNumber + 1, std::move(event)});
        }
    }
    // Releases of taps and clicks are filed ahead of later lines, so the list can be out of order.
    // "@5 tap key A" and then "@5 down key B" file frames 5, 6, 5, sorted here to 5, 5, 6. A
    // stable sort keeps filing order within a frame, so that release also comes before events
    // written for frame 6.
    std::stable_sort(script.entries_.begin(), script.entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    return Parse(ReadTextFile(file), file.generic_string());
}

std::optional<double> InputScript::FrameTime(int64_t frame) const {
    const auto it = frameTimes_.find(frame);
    return it != frameTimes_.end() ? std::optional<double>(it->second) : std::nullopt;
}

// Adds 1 because frames count from 0: a tap at frame 5 releases at 6, which makes the length 7.
// Both containers are ordered by frame, so the last element of each is enough. An empty script has
// length 0.
int64_t InputScript::Length() const {
    int64_t length = entries_.empty() ? 0 : entries_.back().frame + 1;
    if (!frameTimes_.empty()) length = std::max(length, frameTimes_.rbegin()->first + 1);
    return length;
}

// Finds the frame's first entry by binary search, then applies entries until the frame changes. No
// play position is kept, so frames can be asked for in any order, and one without events applies
// nothing.
void InputScript::Feed(int64_t frame, Input& input) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), frame,
                               [](const Entry& entry, int64_t value) { return entry.frame < value; });
    for (; it != entries_.end() && it->frame == frame; ++it) input.Apply(it->event);
}

// Walks the entries in playing order and tracks, for each slot, whether it is plugged in and
// whether a connect or disconnect line has come yet. A slot used before any such line joins the
// result and counts as plugged in from then on. For "@0 down pad 0" and "@5 disconnect pad" the
// result is slot 0.
std::set<int> InputScript::PadsPluggedInFromStart() const {
    std::bitset<kMaxPads> connected;
    std::bitset<kMaxPads> plugLines;
    std::set<int> fromStart;
    for (const Entry& entry : entries_) {
        const size_t pad = static_cast<size_t>(entry.event.pad);
        switch (entry.event.type) {
            case InputEventType::PadConnected:
            case InputEventType::PadDisconnected:
                connected[pad] = entry.event.type == InputEventType::PadConnected;
                plugLines[pad] = true;
                break;
            case InputEventType::PadButtonDown:
            case InputEventType::PadButtonUp:
            case InputEventType::PadAxisMoved:
                if (connected[pad]) break;
                // A slot that has had a plug line and is not connected now was unplugged by the
                // script. A tap's release counts as use: "@5 tap pad 0" followed by "@5 disconnect
                // pad" fails at frame 6, naming the tap's line.
                if (plugLines[pad]) {
                    FailAt(label_, entry.line, "gamepad " + PadToken(entry.event.pad) + " is unplugged here");
                }
                connected[pad] = true;
                fromStart.insert(entry.event.pad);
                break;
            default:
                break;
        }
    }
    return fromStart;
}

// Must stay in step with the verbs and token order that LineReader reads. Taps and clicks are not
// written as such: their press and release come out as separate down and up lines.
std::string InputScript::EventLine(int64_t frame, const InputEvent& event) {
    const std::string at = "@" + std::to_string(frame) + " ";
    const std::string pad = PadToken(event.pad);
    switch (event.type) {
        case InputEventType::KeyDown:
            return at + "down key " + InputNames::KeyName(event.code);
        case InputEventType::KeyUp:
            return at + "up key " + InputNames::KeyName(event.code);
        case InputEventType::PadConnected:
            return at + "connect " + pad + " " + WritableName(event.name);
        case InputEventType::PadDisconnected:
            return at + "disconnect " + pad;
        case InputEventType::PadButtonDown:
            return at + "down " + pad + " " + InputNames::PadButtonName(event.code);
        case InputEventType::PadButtonUp:
            return at + "up " + pad + " " + InputNames::PadButtonName(event.code);
        case InputEventType::PadAxisMoved:
            return at + "axis " + pad + " " + InputNames::PadAxisName(static_cast<PadAxis>(event.code)) + " " +
                FormatNumber(event.value);
        case InputEventType::TouchDown:
            return at + "touch " + std::to_string(event.finger) + " down " + PointText(event.position);
        case InputEventType::TouchMoved:
            return at + "touch " + std::to_string(event.finger) + " move " + PointText(event.position);
        case InputEventType::TouchUp:
            return at + "touch " + std::to_string(event.finger) + " up " + PointText(event.position);
        case InputEventType::MouseMoved:
            return at + "move mouse " + PointText(event.position);
        case InputEventType::MouseDown:
            return at + "down mouse " + std::to_string(event.code);
        case InputEventType::MouseUp:
            return at + "up mouse " + std::to_string(event.code);
    }
    return at + "# unknown event";
}

std::string InputScript::FrameTimeLine(int64_t frame, double seconds) {
    return "@" + std::to_string(frame) + " dt " + FormatNumber(seconds);
}

// Turns each run of spaces, control characters and # into one space and drops it at both ends, so
// " Pad #2 " becomes "Pad 2". Left in, a # would start a comment and cut the name short. Rest
// joins tokens with single spaces, so the result reads back unchanged.
std::string InputScript::WritableName(std::string_view name) {
    std::string text;
    for (const char c : name) {
        // Without the cast, UTF-8 bytes from 0x80 up could be negative as char and count as
        // control characters.
        const bool blank = c == ' ' || c == '#' || static_cast<unsigned char>(c) < 0x20;
        if (!blank) {
            text += c;
        } else if (!text.empty() && text.back() != ' ') {
            text += ' ';
        }
    }
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? "Gamepad" : text;
}

}  // namespace leapling
