/*
 * Turns a best run into input script text and back, and finds the hero's place along its path.
 * Write puts the result before the path and the path before the seed and the inputs; PeekResult
 * depends on that order to stop early, while Parse accepts the notes in any order and checks at
 * the end that the required ones came. Floats are written by FloatText and read by ReadNumber
 * without loss, because SameAs compares the time bit for bit.
 */
#include "shell/BestRun.h"

#include "engine/content/ContentError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <sstream>

namespace leapling {
namespace {

// The shortest text that reads back to the same float.
std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    // to_chars writes no terminating zero, so the string's end comes from the returned pointer.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), written.ptr);
}

// Takes one word and accepts it only when the number fills it: "20" reads as an int, "20.5" and
// "20x" do not. After a failure `value` may already hold the leading part, so callers must not use
// it.
template <class T>
bool ReadNumber(std::istringstream& in, T& value) {
    std::string token;
    if (!(in >> token)) return false;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    return error == std::errc() && end == token.data() + token.size();
}

}  // namespace

bool BestRunResult::SameAs(const BestRunResult& other) const {
    // Comparing bits tells 0.0 from -0.0 and lets a NaN equal the same NaN, unlike == on floats.
    return std::bit_cast<uint32_t>(time) == std::bit_cast<uint32_t>(other.time) && coins == other.coins &&
        deaths == other.deaths;
}

std::string BestRun::Write(std::string_view level, const BestRunResult& result, uint32_t seed,
                           const std::vector<GhostSample>& path, const std::string& inputLines) {
    std::string text =
        "# Leapling best run: play it back with leapling --headless --scene " + std::string(level) + " --input FILE\n";
    text += "meta replay " + std::to_string(kVersion) + "\n";
    text += "meta level " + std::string(level) + "\n";
    text += "meta result " + FloatText(result.time) + " " + std::to_string(result.coins) + " " +
        std::to_string(result.deaths) + "\n";
    for (const GhostSample& sample : path) {
        text += "meta ghost " + FloatText(sample.time) + " " + FloatText(sample.position.x) + " " +
            FloatText(sample.position.y) + "\n";
    }
    text += "seed " + std::to_string(seed) + "\n";
    text += inputLines;
    return text;
}

BestRun BestRun::Parse(std::string_view text, const std::string& label) {
    BestRun run;
    run.input = InputScript::Parse(text, label);
    auto fail = [&label](const std::string& problem) -> ContentError { return ContentError(label + ": " + problem); };
    bool versioned = false;
    bool hasResult = false;
    for (const auto& [name, value] : run.input.Meta()) {
        std::istringstream in(value);
        if (name == "replay") {
            int version = 0;
            if (!ReadNumber(in, version) || version != kVersion) {
                throw fail("a best run of format version \"" + value + "\"; this game reads version " +
                           std::to_string(kVersion));
            }
            versioned = true;
        } else if (name == "level") {
            run.level = value;
        } else if (name == "result") {
            hasResult = ReadNumber(in, run.result.time) && ReadNumber(in, run.result.coins) &&
                ReadNumber(in, run.result.deaths);
            if (!hasResult) throw fail("the result \"" + value + "\" is not a time, a coin count and a death count");
        } else if (name == "ghost") {
            GhostSample sample;
            if (!ReadNumber(in, sample.time) || !ReadNumber(in, sample.position.x) ||
                !ReadNumber(in, sample.position.y)) {
                throw fail("the ghost sample \"" + value + "\" is not a time and a position");
            }
            // Samples keep the file's order. PositionAt searches them by halves, so their times
            // must not decrease.
            run.path.push_back(sample);
        }
    }
    // Checked after the loop because the notes may come in any order. A run without ghost samples
    // is still accepted; its path is then empty.
    if (!versioned) throw fail("no \"meta replay\" version line: not a best run");
    if (run.level.empty()) throw fail("no \"meta level\" line");
    if (!hasResult) throw fail("no \"meta result\" line");
    if (!run.input.Seed()) throw fail("no seed line");
    return run;
}

std::optional<BestRunResult> BestRun::PeekResult(std::string_view head) {
    constexpr std::string_view kResult = "meta result ";
    // Only whole lines: the head may end inside one.
    for (std::size_t end = head.find('\n'); end != std::string_view::npos; end = head.find('\n')) {
        const std::string_view line = head.substr(0, end);
        // Dropping the line with its newline lets the next find start at the following line. A
        // last line without a newline is not looked at, so a number cut off by the end of the head
        // is not taken for a whole one.
        head.remove_prefix(end + 1);
        if (line.starts_with("meta ghost") || line.starts_with("seed") || line.starts_with("@")) break;
        if (!line.starts_with(kResult)) continue;
        std::istringstream in{std::string(line.substr(kResult.size()))};
        BestRunResult result;
        if (ReadNumber(in, result.time) && ReadNumber(in, result.coins) && ReadNumber(in, result.deaths)) return result;
        return std::nullopt;
    }
    return std::nullopt;
}

Vector2 BestRun::PositionAt(float time) const {
    if (path.empty()) return {};
    // The first sample strictly later than `time`, so the one before it is at or before `time`.
    // With samples at 1.0 and 1.5, time 1.25 lies between them with f = 0.25 / 0.5 = 0.5, halfway
    // along.
    const auto after = std::upper_bound(path.begin(), path.end(), time,
                                        [](float value, const GhostSample& sample) { return value < sample.time; });
    if (after == path.begin()) return path.front().position;
    if (after == path.end()) return path.back().position;
    const GhostSample& before = *(after - 1);
    const float span = after->time - before.time;
    const float f = span > 0.0f ? (time - before.time) / span : 0.0f;
    return before.position + (after->position - before.position) * f;
}

}  // namespace leapling
