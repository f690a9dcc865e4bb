/*
 * Checks how a sound name becomes a clip, with an engine built afresh in each test. Direct GetClip
 * calls cover three outcomes: a decoded clip that later calls share, a ContentError for a name of
 * the wrong form, and a null clip with one log line for a missing or damaged file. The last test
 * comes in through a prefab instead, where reflection turns the "clip" field's name into a clip
 * and back.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentError.h"
#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"

#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace leapling {
namespace {

using ::testing::HasSubstr;

TEST(AudioClipTest, DecodesWavOggAndFlacWithTheirLengths) {
    struct Case {
        const char* name;
        double seconds;
        int channels;
        int sampleRate;
    };
    const Case cases[] = {
        {"Beep", 0.25, 1, 22050},  // WAV
        {"Hum", 0.5, 2, 44100},    // OGG Vorbis
        {"Tick", 0.1, 1, 16000},   // FLAC
    };
    auto engine = test::MakeEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = engine->GetAudio().GetClip(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), c.name);
        // One millisecond of slack is about 16 sample frames at 16000 Hz and 44 at 44100 Hz, so a
        // small rounding of the length passes but a wrong rate or channel count does not.
        EXPECT_NEAR(clip->Length(), c.seconds, 1e-3);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), c.sampleRate);
        EXPECT_EQ(engine->GetAudio().GetClip(c.name), clip) << "loaded once and kept";
    }
}

TEST(AudioClipTest, NamesLeavingTheSoundFoldersAreContentErrors) {
    auto engine = test::MakeEngine();
    // "../sounds/Beep" would lead back to a sound that exists, so it must be refused for its form
    // and not because nothing is found. "sub\\Beep" holds a single backslash once the compiler has
    // read the escape.
    for (const char* name : {"../sounds/Beep", "/etc/hostname", "sub\\Beep", ""}) {
        SCOPED_TRACE(name);
        try {
            engine->GetAudio().GetClip(name);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), HasSubstr("must be a plain name"));
        }
    }
}

// A sound is never needed for the game to go on: a missing or damaged file is said once and stays silent.
TEST(AudioClipTest, MissingAndDamagedFilesAreLoggedOnceAndGiveNoClip) {
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"Missing", "unknown sound 'Missing'"},
        {"Broken", "sounds/Broken.wav: cannot decode the sound"},
    };
    auto engine = test::MakeEngine();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine is shared by both cases, so the log of the case before must go or the count
        // below would include it.
        test::ClearEvents(*engine);
        EXPECT_EQ(engine->GetAudio().GetClip(c.name), nullptr);
        // The second request must find the failure remembered: null again, and still one log line.
        EXPECT_EQ(engine->GetAudio().GetClip(c.name), nullptr);
        std::vector<std::string> logs;
        for (const GameEvent& event : engine->GetEvents().Events()) {
            if (event.type == "log") logs.push_back(event.name);
        }
        // Stops the test here on a wrong count, because logs[0] is read next.
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_THAT(logs[0], HasSubstr(c.message));
        EXPECT_THAT(logs[0], HasSubstr("it stays silent"));
    }
}

TEST(AudioClipTest, MusicIsFoundWhenNoSoundHasTheName) {
    const test::TempFolder folder("audio-music");
    const std::filesystem::path& root = folder.Path();
    std::filesystem::create_directories(root / "music" / "tracks");
    std::filesystem::copy_file(std::filesystem::path(LEAPLING_TEST_FIXTURES) / "sounds" / "Hum.ogg",
                               root / "music" / "tracks" / "Area1.ogg");
    test::TestEngineOptions options;
    // Only music/tracks is filled under this root, so the lookup has to go on to the music folder.
    // The name "tracks/Area1" also shows that a forward slash into a subfolder is allowed.
    options.assetsRoot = root;
    auto engine = test::MakeEngine(std::move(options));
    EXPECT_NEAR(engine->GetAudio().GetClip("tracks/Area1")->Length(), 0.5, 1e-3);
}

// Content names clips by name; the report writes the name back.
TEST(AudioClipTest, ContentSetsAClipByNameAndAnUnknownOneLeavesTheSourceSilent) {
    auto engine = test::MakeEngine();
    const Prefab music("Music", "Music.json", nlohmann::json::parse(R"({
        "name": "Music",
        "components": [{"type": "AudioSource", "fields": {"clip": "Hum", "loop": true, "volume": 0.5}}]
    })"));
    SceneObject& object = *engine->Instantiate(music, {}, {});
    const auto* source = object.GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->Name(), "Hum");
    EXPECT_NEAR(source->ClipLength(), 0.5, 1e-3);
    nlohmann::json written;
    source->Type().FindField("clip")->write(*source, written);
    EXPECT_EQ(written, "Hum");

    const Prefab broken("Broken", "Broken.json", nlohmann::json::parse(R"({
        "name": "Broken", "components": [{"type": "AudioSource", "fields": {"clip": "Nowhere"}}]
    })"));
    SceneObject& silent = *engine->Instantiate(broken, {}, {});
    EXPECT_EQ(silent.GetComponent<AudioSource>()->clip, nullptr);
    // There is nothing to compare: the test passes if Play returns normally with a null clip.
    silent.GetComponent<AudioSource>()->Play();
}

}  // namespace
}  // namespace leapling
