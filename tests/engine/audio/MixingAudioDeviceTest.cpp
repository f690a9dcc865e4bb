/*
 * Plays clips through an engine whose device is a MixingAudioDevice and examines the samples it
 * has mixed. Mixed wires the two together and starts sources; running frames on the engine moves
 * the mixer forward, and Recording then returns the stereo output so far. One test compares that
 * output with the decoded file sample by sample, the other looks at whether there is sound after
 * the clip's length has passed.
 */
#include "engine/audio/MixingAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace leapling {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// An engine over the game's assets whose sound goes into a mixer.
struct Mixed {
    std::unique_ptr<Engine> engine;
    // Not owned: the device belongs to the engine, and this pointer is good for as long as that
    // engine lives.
    MixingAudioDevice* mixer = nullptr;

    Mixed() {
        EngineSetup setup;
        setup.assetsRoot = LEAPLING_SOURCE_ASSETS;
        setup.project = test::TestProject();
        setup.logSink = [](const std::string&) {};
        // Called while the engine is being built, so mixer is set by the time the constructor
        // ends. It writes through this, which must therefore still be the same object when the
        // opener runs.
        setup.openAudio = [this]() -> std::unique_ptr<AudioDevice> {
            auto device = std::make_unique<MixingAudioDevice>();
            mixer = device.get();
            return device;
        };
        engine = std::make_unique<Engine>(std::move(setup));
    }

    AudioSource& Play(const char* clip, float volume, bool loop) {
        SceneObject& object = engine->GetWorld().CreateObject(clip);
        auto& source = object.AddComponent<AudioSource>();
        // The object is already active, so the source is kept from starting by itself; the Play
        // below is the one start.
        source.playOnCreation = false;
        source.clip = engine->GetAudio().GetClip(clip);
        source.volume = volume;
        source.loop = loop;
        source.Play();
        return source;
    }
};

// A centred mono voice reaches each side at this share (constant-power panning).
const float kCentre = static_cast<float>(std::cos(std::numbers::pi / 4.0));

TEST(MixingAudioDeviceTest, MusicStreamsFromItsFileAndMixesSampleForSample) {
    Mixed mixed;
    AudioSource& source = mixed.Play("Helmet", 0.5f, false);
    ASSERT_TRUE(source.clip->Streamed());
    EXPECT_FALSE(mixed.engine->GetAudio().GetClip("Jump")->Streamed()) << "sound effects are decoded whole";
    for (int frame = 0; frame < 60; ++frame) mixed.engine->RunFrame(kFrame);

    const DecodedSound file = SoundFile::Decode(std::filesystem::path(LEAPLING_SOURCE_ASSETS) / "music/Helmet.ogg");
    const DecodedSound out = mixed.mixer->Recording();
    ASSERT_EQ(file.channels, 1);
    ASSERT_EQ(out.channels, 2);
    // 60 frames of 1/60 s are one second, 735 samples per side for each frame at 44100 Hz.
    ASSERT_EQ(out.FrameCount(), 44100);
    int worst = 0;
    for (int64_t i = 0; i < out.FrameCount(); ++i) {
        // Repeats the mixer's arithmetic: to a fraction of full scale, times the volume, times the
        // centre share, back to 16 bits. A file sample of 16384 gives 0.5 * 0.5 * 0.7071 * 32767,
        // or 5792. The file is mono, so i is its sample index, while the output alternates left
        // and right at i * 2 and i * 2 + 1.
        const int expected = static_cast<int>(std::lround(file.samples[i] / 32768.0f * 0.5f * kCentre * 32767.0f));
        worst = std::max({worst, std::abs(out.samples[i * 2] - expected), std::abs(out.samples[i * 2 + 1] - expected)});
    }
    // One step of difference is allowed for rounding.
    EXPECT_LE(worst, 1);
}

TEST(MixingAudioDeviceTest, AClipEndsOrLoopsOnTheEnginesClockAndTheMasterVolumeScalesTheMix) {
    struct Case {
        const char* name;
        bool loop;
        float master;
        bool soundAtTheEnd;
    };
    const Case cases[] = {
        {"once", false, 1.0f, false},
        {"looping", true, 1.0f, true},
        {"muted", true, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixed mixed;
        mixed.engine->GetAudio().SetMasterVolume(c.master);
        AudioSource& source = mixed.Play("Helmet", 1.0f, c.loop);
        const double length = source.ClipLength();
        // Runs at least a second past the clip's length, rounded up to whole frames, so the half
        // second examined below lies wholly after the first pass.
        const int frames = static_cast<int>(std::ceil((length + 1.0) / kFrame));
        for (int frame = 0; frame < frames; ++frame) mixed.engine->RunFrame(kFrame);
        // A muted looping source still counts as playing: the master volume changes the mix and
        // not the state of the source.
        EXPECT_EQ(source.IsPlaying(), c.loop);

        // The last half second: silence after the end, the start of the clip again when it loops.
        const DecodedSound out = mixed.mixer->Recording();
        int64_t loud = 0;
        // Counts the left samples that are not zero in the last 22050, half a second at 44100 Hz.
        // A single one is enough to count as sound, so silence has to be exact.
        for (int64_t i = out.FrameCount() - 22050; i < out.FrameCount(); ++i) loud += out.samples[i * 2] != 0;
        EXPECT_EQ(loud > 0, c.soundAtTheEnd);
    }
}

}  // namespace
}  // namespace leapling
