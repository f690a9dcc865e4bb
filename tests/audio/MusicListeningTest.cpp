// A listening check: the headless game writes what the mixer plays while the title screen leads to the map, and
// the loudness over time shows the menu track fading in, then the cross-fade to the map's track.

#include "engine/audio/SoundFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace leapling {
namespace {

// Root mean square of the left channel over [from, from + 0.25 s), as a share of full scale.
double Loudness(const DecodedSound& sound, double from) {
    const auto start = static_cast<int64_t>(from * sound.sampleRate);
    const int64_t count = sound.sampleRate / 4;
    double sum = 0.0;
    for (int64_t i = start; i < start + count; ++i) {
        const double value = sound.samples[i * sound.channels] / 32768.0;
        sum += value * value;
    }
    return std::sqrt(sum / static_cast<double>(count));
}

TEST(MusicListeningTest, TheMixShowsTheMenuTrackFadingInAndCrossFadingToTheMapsTrack) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("leapling-listening-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    const std::string command = std::string(LEAPLING_EXECUTABLE) + " --headless --scene MainMenu --input " +
        (std::filesystem::path(LEAPLING_TEST_FIXTURES) / "audio/MenuToMap.txt").string() + " --seconds 8" +
        " --report " + (work / "report.json").string() + " --audio-out " + (work / "mix.wav").string() +
        " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const DecodedSound mix = SoundFile::Decode(work / "mix.wav");
    nlohmann::json report;
    std::ifstream(work / "report.json") >> report;
    std::filesystem::remove_all(work);

    ASSERT_EQ(report["scene"], "Map");
    ASSERT_EQ(mix.channels, 2);
    ASSERT_EQ(mix.FrameCount(), 8 * 44100);
    // When the map's set-up asked for its track: the menu's starts fading out then.
    double crossFade = -1.0;
    for (const auto& event : report["events"]) {
        if (event["type"] == "music" && event["name"] == "Area1" && !event.contains("value")) {
            crossFade = event["frame"].get<double>() / 60.0;
        }
    }
    ASSERT_GT(crossFade, 2.5);

    EXPECT_LT(Loudness(mix, 0.0), 1e-4) << "the menu track waits half a second";
    EXPECT_LT(Loudness(mix, 0.5), Loudness(mix, 1.5)) << "and fades in";
    const double before = Loudness(mix, crossFade - 0.5);
    const double during = Loudness(mix, crossFade + 0.5);  // the old track half gone, the new one just starting
    const double after = Loudness(mix, crossFade + 2.0);
    EXPECT_LT(during, 0.6 * before);
    EXPECT_LT(during, 0.6 * after);
    EXPECT_GT(after, 0.05);
}

}  // namespace
}  // namespace leapling
