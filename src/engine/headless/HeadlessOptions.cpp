/*
 * Turns the argument list into a HeadlessOptions, or throws UsageError at the first thing it
 * cannot use. Parse walks the arguments once, left to right; an option with a value takes the next
 * argument, and numbers go through ParseNumber. Ranges are checked beside each option, while rules
 * that span options wait until the walk is over, so their order does not matter. A repeated option
 * replaces its earlier value, except --track, which collects them.
 */
#include "engine/headless/HeadlessOptions.h"

#include <charconv>
#include <string>

namespace leapling {
namespace {

// Accepts only text that is a number from end to end. from_chars stops at the first character that
// does not fit, so "60fps" yields 60 with end at the "f" and is refused. Values too large for T
// are refused as well, and so is a minus sign when T is unsigned.
template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(option + " needs a number, got \"" + text + "\"");
    }
    return value;
}

}  // namespace

// Parse does not read this text, so a new option has to be added in both places. It has no final
// line break.
const char* HeadlessOptions::Usage() {
    return "usage: leapling --headless --scene NAME|FILE.tmj [--input FILE] [--frames N | --seconds S] [--fps F]\n"
           "                [--seed K] [--prefs FILE] [--device desktop|handheld|console] [--lang en|pt]\n"
           "                [--gamepad] [--track OBJECT]... [--report FILE]\n"
           "                [--screenshot FILE] [--size WxH] [--audio-out FILE.wav]\n"
           "                [--stats]";
}

HeadlessOptions HeadlessOptions::Parse(const std::vector<std::string>& args) {
    HeadlessOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Moves i on to the value, so call it once per option. Afterwards args[i] is the value as
        // typed, which the range messages quote, while option still refers to the name. Whatever
        // follows is taken, so "-1" after --seconds reaches the range check.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(option + " needs a value");
            return args[++i];
        };
        if (option == "--headless") {
            continue;
        } else if (option == "--scene") {
            options.scene = value();
        } else if (option == "--input") {
            options.inputFile = value();
        } else if (option == "--frames") {
            options.frames = ParseNumber<int64_t>(option, value());
            // Zero is allowed and differs from leaving the option out, which keeps the optional
            // empty for the runner to fill in.
            if (*options.frames < 0 || *options.frames > kMaxFrames) {
                throw UsageError("--frames needs a count from 0 to " + std::to_string(kMaxFrames) + ", got " +
                                 std::to_string(*options.frames));
            }
        } else if (option == "--seconds") {
            options.seconds = ParseNumber<double>(option, value());
            // Written as a negated range so that "nan", which from_chars accepts, fails too: its
            // comparisons are all false. The upper bound is 100,000,000 / 1000 = 100,000 seconds.
            if (!(*options.seconds >= 0.0 && *options.seconds <= kMaxSeconds)) {
                throw UsageError("--seconds needs a time from 0 to " +
                                 std::to_string(static_cast<int64_t>(kMaxSeconds)) + " seconds, got " + args[i]);
            }
        } else if (option == "--fps") {
            options.fps = ParseNumber<double>(option, value());
            // Also refuses "nan". The lower bound keeps the rate above zero, as the runner divides
            // by it to get the time step.
            if (!(*options.fps >= kMinFps && *options.fps <= kMaxFps)) {
                throw UsageError("--fps needs a frame rate from " + std::to_string(static_cast<int>(kMinFps)) + " to " +
                                 std::to_string(static_cast<int>(kMaxFps)) + ", got " + args[i]);
            }
        } else if (option == "--seed") {
            options.seed = ParseNumber<uint32_t>(option, value());
        } else if (option == "--prefs") {
            options.prefsFile = value();
        } else if (option == "--device") {
            const std::string& kind = value();
            if (kind == "desktop") {
                options.device.kind = DeviceKind::Desktop;
            } else if (kind == "handheld") {
                options.device.kind = DeviceKind::Handheld;
            } else if (kind == "console") {
                options.device.kind = DeviceKind::Console;
            } else {
                throw UsageError("--device is desktop, handheld or console, not \"" + kind + "\"");
            }
        } else if (option == "--lang") {
            const std::string& language = value();
            if (language != "en" && language != "pt") throw UsageError("--lang is en or pt");
            options.device.language = language;
        } else if (option == "--track") {
            options.tracked.push_back(value());
        } else if (option == "--report") {
            options.reportFile = value();
        } else if (option == "--screenshot") {
            options.screenshotFile = value();
        } else if (option == "--audio-out") {
            options.audioOutFile = value();
        } else if (option == "--size") {
            const std::string& size = value();
            // Splits at the first "x": "1280x720" has it at index 4, giving "1280" and "720". A
            // missing side or a second "x", as in "1280x720x2", fails in ParseNumber.
            const size_t x = size.find('x');
            if (x == std::string::npos) {
                throw UsageError("--size is WIDTHxHEIGHT, such as 1280x720, not \"" + size + "\"");
            }
            options.screenshotWidth = ParseNumber<int>(option, size.substr(0, x));
            options.screenshotHeight = ParseNumber<int>(option, size.substr(x + 1));
            // The sizes are signed, so "-5" parses as a number and is turned away here.
            if (options.screenshotWidth < 1 || options.screenshotHeight < 1 || options.screenshotWidth > 8192 ||
                options.screenshotHeight > 8192) {
                throw UsageError("--size needs a width and height from 1 to 8192");
            }
        } else if (option == "--gamepad") {
            options.gamepad = true;
        } else if (option == "--stats") {
            options.stats = true;
        } else {
            throw UsageError("unknown option " + option);
        }
    }
    if (options.scene.empty()) throw UsageError("--scene is required");
    // Both set the length of the run, and RunHeadless would let the seconds replace the frame
    // count without a word.
    if (options.seconds && options.frames) throw UsageError("give --frames or --seconds, not both");
    return options;
}

}  // namespace leapling
