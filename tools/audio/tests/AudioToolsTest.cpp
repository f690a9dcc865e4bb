/*
 * Tests the audio tools from source text to encoded bytes. Tables of broken effect and score
 * sources check that each fault is reported with its file and place. The rendering test compares a
 * looping score with a longer render of itself, and the Ogg test checks repeatable bytes, exact
 * length and the refusal of a truncated page. The score tests build their input from a shared
 * valid template, so the expected line numbers depend on its layout.
 */
#include "EffectSource.h"
#include "OggPages.h"
#include "Score.h"
#include "ScoreRenderer.h"
#include "SoundWriter.h"
#include "SourceError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace leapling::audio {
namespace {

using ::testing::HasSubstr;

struct BadSource {
    const char* what;
    std::string text;
    const char* message;  // after the file name
};

// A case passes only if the parser throws SourceError. Parsing without an error is recorded as a
// failure and the remaining cases still run; another exception type escapes and fails the whole
// test.
void ExpectErrors(const std::vector<BadSource>& cases, const char* file,
                  const std::function<void(const std::string&)>& parse) {
    for (const BadSource& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const SourceError& error) {
            // Matches a substring, so a case may give just the start of a long message, as the one
            // for a pattern without its end does.
            EXPECT_THAT(error.what(), HasSubstr(std::string(file) + ": " + c.message));
        }
    }
}

TEST(AudioToolsTest, EffectSourceFaultsNameTheFileAndTheKeyOrLine) {
    // The inside of a valid layer without its braces, so a case can append one faulty key. The
    // out-of-range case puts a good layer first to prove that the index in the message, layers[1],
    // counts layers.
    const std::string layer = R"("wave": "square", "envelope": {"sustain": 0.1, "decay": 0.1})";
    ExpectErrors(
        {
            {"broken JSON", "{\n  \"layers\": [\n    {\"wave\": \"square\",}\n  ]\n}", "line 3: not valid JSON"},
            {"no layers", R"({"gain": 0.5})", "needs \"layers\""},
            {"empty layers", R"({"layers": []})", "layers: must be a non-empty array"},
            {"misspelt key", R"({"layers": [{"wave": "square", "envelope": {"sustian": 0.1}}]})",
             "layers[0].envelope.sustian: unknown key"},
            {"wrong type", R"({"layers": [{)" + layer + R"(, "frequency": "high"}]})",
             "layers[0].frequency: must be a number"},
            {"out of range", R"({"layers": [{)" + layer + R"(}, {)" + layer + R"(, "duty": 1.5}]})",
             "layers[1].duty: must be between 0.02 and 0.98, not 1.5"},
            {"unknown wave", R"({"layers": [{"wave": "sqaure"}]})",
             "layers[0].wave: must be one of noise, saw, sine, square, triangle"},
            {"silent layer", R"({"layers": [{"envelope": {"sustain": 0, "decay": 0}}]})",
             "layers[0].envelope: the layer has no length"},
        },
        "Bad.json", [](const std::string& text) { EffectSource::Parse(text, "Bad.json"); });
}

// A small valid score that each case breaks in one place.
std::string ScoreText(const std::string& head, const std::string& pattern, const std::string& tail = "order A\n") {
    return "tempo 120\n" + head + "instrument lead pulse\ninstrument bass triangle\npattern A\n" + pattern + "end\n" +
        tail;
}

TEST(AudioToolsTest, ScoreFaultsNameTheFileAndTheLine) {
    ExpectErrors(
        {
            {"unknown statement", ScoreText("tempi 100\n", "pulse1 lead: C4\n"), "line 2: unknown statement 'tempi'"},
            {"unknown instrument", ScoreText("", "pulse1 leed: C4\n"), "line 5: unknown instrument 'leed'"},
            {"wrong channel for the instrument", ScoreText("", "triangle lead: C4\n"),
             "line 5: instrument 'lead' cannot play on triangle"},
            {"not a note", ScoreText("", "pulse1 lead: C4 H4\n"), "line 5: 'H4' is not a note"},
            {"ragged rows", ScoreText("", "pulse1 lead: C4 . . .\ntriangle bass: C2 . .\n"),
             "line 7: pattern 'A': triangle has 3 rows, the longest channel 4"},
            {"unknown setting", ScoreText("instrument odd pulse dutty=0.3\n", "pulse1 lead: C4\n"),
             "line 2: instrument 'odd': unknown setting 'dutty=0.3'"},
            {"value out of range", ScoreText("instrument odd pulse duty=2\n", "pulse1 lead: C4\n"),
             "line 2: '2' must be between 0.05 and 0.95"},
            {"unknown pattern", ScoreText("", "pulse1 lead: C4\n", "order A B\n"),
             "line 7: \"order\" names the unknown pattern 'B'"},
            {"loop after an intro", ScoreText("loop 1\n", "pulse1 lead: C4\n"),
             "line 2: the game repeats the whole file"},
            {"no end", "tempo 120\ninstrument lead pulse\npattern A\npulse1 lead: C4\n", "line 3: pattern 'A' has no"},
            {"no tempo", "instrument lead pulse\npattern A\npulse1 lead: C4\nend\norder A\n",
             "the score needs a \"tempo\""},
        },
        "Bad.score", [](const std::string& text) { Score::Parse(text, "Bad.score"); });
}

TEST(AudioToolsTest, ScoreReadsSharpsFlatsAndCommentsApart) {
    const auto score =
        Score::Parse(ScoreText("# a comment line\n", "pulse1 lead: F#4 Bb3 - . # rows end here\n"), "A.score");
    ASSERT_EQ(score.patterns.size(), 1u);
    const std::vector<Cell>& cells = score.patterns[0].channels[static_cast<size_t>(Channel::Pulse1)];
    ASSERT_EQ(cells.size(), 4u);
    // C4 is 60, so F#4 is six semitones up at 66, and Bb3 is two below C4 at 58. The sharp sign
    // inside a note must not start a comment, while the one after the spaces must, leaving four
    // cells.
    EXPECT_EQ(cells[0].note, 66);
    EXPECT_EQ(cells[1].note, 58);
    EXPECT_EQ(cells[2].kind, Cell::Kind::Off);
    EXPECT_EQ(cells[3].kind, Cell::Kind::Empty);
}

// Covers the half-open range from `from` to `to`, which must not be empty, as its length is the
// divisor.
double Rms(const std::vector<float>& samples, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// A looping file must be one loop as heard in an endless repeat: exactly as long as its rows, and the same
// samples as any later loop of a longer render, so its end runs on into its start as the music does. A note
// struck on the last row and an echo carry over the seam; drums and noise restart identically.
TEST(AudioToolsTest, ALoopingScoreIsExactlyOneLoopOfAnEndlessRepeat) {
    const std::string head =
        "rows 2\necho 3 0.3\ninstrument hiss noise decay=0.05 sustain=0\n"
        "instrument kit drums\ninstrument wet pulse echo=0.6 release=0.3\n";
    // All three channels have eight rows. G5 on the last one has a release and an echo that must
    // carry over the seam.
    const std::string pattern =
        "pulse1 wet: C5 . - . . . . G5\nnoise hiss: C7 . C6 . C7 . C6 .\n"
        "drums kit: k . s . k+c . s o\n";
    const auto looping = Score::Parse(ScoreText(head + "loop 0\n", pattern), "Loop.score");
    const std::vector<float> loop = ScoreRenderer::Render(looping);
    const size_t rowFrames = ScoreRenderer::kSampleRate / 4;  // 120 beats a minute, two rows a beat
    ASSERT_EQ(loop.size(), 8 * rowFrames);

    // Playing the same pattern twice gives a second half that follows a real earlier pass, so it
    // holds the tails that the single loop has to fold back into its start.
    Score twice = looping;
    twice.order.push_back(twice.order.front());
    const std::vector<float> longer = ScoreRenderer::Render(twice);
    ASSERT_EQ(longer.size(), 2 * loop.size());
    // Keeps just the worst difference, so a mismatch gives one failure and not one per sample. The
    // tolerance leaves room for float rounding.
    double largest = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        largest = std::max(largest, static_cast<double>(std::abs(loop[i] - longer[loop.size() + i])));
    }
    EXPECT_LT(largest, 1e-6) << "the file differs from a loop in the middle of the music";

    // The only note is on the last row, so sound in the first half row can come from nowhere but
    // its tail wrapped round the seam.
    const std::vector<float> heldNote = ScoreRenderer::Render(
        Score::Parse(ScoreText("rows 2\nloop 0\n", "pulse1 lead: . . . . . . . C5\n"), "Held.score"));
    EXPECT_GT(Rms(heldNote, 0, rowFrames / 2), 0.05) << "the note struck last sounds on at the start";
    // The same notes without the loop statement: nothing is wrapped, so the first row is exactly
    // silent and the tail makes the render longer than its eight rows.
    const std::vector<float> once =
        ScoreRenderer::Render(Score::Parse(ScoreText("rows 2\n", "pulse1 lead: . . . . . . . C5\n"), "Once.score"));
    ASSERT_GT(once.size(), 8 * rowFrames) << "played once, the note rings out after the last row";
    EXPECT_EQ(Rms(once, 0, rowFrames), 0.0);
}

// libsndfile gives every Ogg stream a random serial number; the tools replace it, so the same music always
// makes the same bytes, and the file decodes to exactly the samples' length.
TEST(AudioToolsTest, OggFilesAreTheSameBytesEveryTimeAndExactlyAsLong) {
    // An uneven length, so that padding left over from the codec's blocks would show up in the
    // decoded size.
    std::vector<float> samples(44100 + 123);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
    const auto first = SoundWriter::EncodeOgg(samples, 1, 44100, 0.0, 0x12345678u);
    const auto second = SoundWriter::EncodeOgg(samples, 1, 44100, 0.0, 0x12345678u);
    EXPECT_EQ(first, second);
    // Guards the byte checks below. An Ogg page header holds the serial in bytes 14 to 17, lowest
    // byte first, so 0x12345678 starts with 0x78 and ends with 0x12.
    ASSERT_GT(first.size(), 18u);
    EXPECT_EQ(first[14], 0x78);
    EXPECT_EQ(first[17], 0x12);
    int channels = 0;
    int rate = 0;
    // The page checksum covers the serial, and a decoder drops pages whose checksum does not
    // match, so a stale one would lose samples here.
    EXPECT_EQ(SoundWriter::Decode(first, channels, rate).size(), samples.size()) << "the checksums still hold";

    // Forty bytes keep the first page's header, 27 bytes and a one-entry segment table, but cut
    // into the 30-byte Vorbis packet behind it.
    std::vector<unsigned char> cut(first.begin(), first.begin() + 40);
    try {
        OggPages::SetSerial(cut, 1);
        ADD_FAILURE() << "rewrote a damaged file";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Ogg page at byte 0: cut short"));
    }
}

}  // namespace
}  // namespace leapling::audio
