/*
 * Drives audio sources in a running engine and reads the result from a SilentAudioDevice, which
 * keeps track of voices without making sound. A test adds a source and perhaps a listener, plays
 * it, runs frames of a sixtieth of a second and looks at the voices the device reports. Play, stop
 * and switching off show at once, while a moved object, a changed clip or the end of a clip shows
 * after a frame has run.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Gives a test an engine of its own, the device behind it and helpers to fill the world.
class AudioSourceTest : public ::testing::Test {
protected:
    // A source whose object is switched on after its fields are set, as content loading does.
    AudioSource& AddSource(const char* clipName, Vector3 position = {}, bool playOnCreation = false) {
        SceneObject& object = engine->GetWorld().CreateObject(std::string(clipName) + " source");
        // Switched off before the component is added, so that switching on finds the clip and
        // playOnCreation already set. On an active object the source would come to life with
        // neither.
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        auto& source = object.AddComponent<AudioSource>();
        source.clip = engine->GetAudio().GetClip(clipName);
        source.playOnCreation = playOnCreation;
        object.SetActive(true);
        return source;
    }

    SceneObject& AddListener(Vector3 position) {
        SceneObject& camera = engine->GetWorld().CreateObject("Camera");
        camera.GetTransform().SetPosition(position);
        camera.AddComponent<AudioListener>();
        return camera;
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine->RunFrame(kFrame);
    }

    // Returns the single playing voice and throws, which fails the test, when there are none or
    // several. The list is copied into a member so that the reference outlives the call; the next
    // call replaces it.
    const SilentAudioDevice::Voice& OnlyVoice() {
        voices = device.PlayingVoices();
        if (voices.size() != 1) throw std::runtime_error(std::to_string(voices.size()) + " voices playing");
        return voices.front();
    }

    std::unique_ptr<Engine> engine = test::MakeEngine();
    // Must stay below the engine, because members are initialised in order of declaration. It
    // refers to the device of this first engine, so a test that replaces the engine has to ask the
    // new one for its device.
    SilentAudioDevice& device = dynamic_cast<SilentAudioDevice&>(engine->GetAudio().Device());
    std::vector<SilentAudioDevice::Voice> voices;
};

TEST_F(AudioSourceTest, PositionalGainFallsLinearlyFromMinimumToMaximumDistanceBlendedBySpatialBlend) {
    struct Case {
        const char* name;
        float x;
        float spatialBlend;
        float gain;
        float pan;
    };
    // Volume 0.8, minimum distance 2, maximum 12, listener 10 back from the origin as a camera stands: only
    // the distance in the play plane counts.
    const Case cases[] = {
        {"inside the minimum", 1, 1, 0.8f, 1},
        {"at the minimum", 2, 1, 0.8f, 1},
        {"half way", 7, 1, 0.4f, 1},
        {"half way on the left", -7, 1, 0.4f, -1},
        {"at the maximum", 12, 1, 0.0f, 1},
        {"beyond the maximum", 20, 1, 0.0f, 1},
        {"2D beyond the maximum", 20, 0, 0.8f, 0},
        {"half blend half way", 7, 0.5f, 0.6f, 0.5f},
        {"half blend beyond the maximum", -20, 0.5f, 0.4f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine leaves one voice and one listener per case. The fixture's device went
        // with the old engine, which is why the new one is fetched below.
        engine = test::MakeEngine();
        AddListener({0, 0, -10});
        AudioSource& source = AddSource("Beep", {c.x, 0, 0});
        source.volume = 0.8f;
        source.minDistance = 2;
        source.maxDistance = 12;
        source.spatialBlend = c.spatialBlend;
        // No frame is run after this: the voice must start with the right gain and pan, not get
        // them one frame late.
        source.Play();
        const auto settings = dynamic_cast<SilentAudioDevice&>(engine->GetAudio().Device()).PlayingVoices();
        ASSERT_EQ(settings.size(), 1u);
        // Half way, x = 7 gives (12 - 7) / (12 - 2) = 0.5, and 0.8 * 0.5 = 0.4. With a blend of
        // 0.5 the 2D half keeps its full level: 0.8 * (0.5 + 0.5 * 0.5) = 0.6. Beyond the maximum
        // just that 2D half is left, 0.8 * 0.5 = 0.4, and the pan shrinks with the blend to -0.5.
        EXPECT_NEAR(settings[0].settings.gain, c.gain, 1e-5);
        EXPECT_NEAR(settings[0].settings.pan, c.pan, 1e-5);
    }
}

TEST_F(AudioSourceTest, PositionalSourcesFollowTheirObjectAndTheFirstEnabledListener) {
    SceneObject& near = AddListener({0, 0, 0});
    AddListener({100, 0, 0});
    AudioSource& source = AddSource("Beep", {4, 0, 0});
    source.spatialBlend = 1;
    source.minDistance = 0;
    source.maxDistance = 8;
    source.loop = true;
    source.Play();
    // 4 units away in a range from 0 to 8 gives (8 - 4) / 8 = 0.5.
    EXPECT_NEAR(OnlyVoice().settings.gain, 0.5f, 1e-5);

    source.GetTransform().SetPosition({-6, 0, 0});
    // The new position reaches the voice during the frame: 6 units to the left gives (8 - 6) / 8 =
    // 0.25, panned fully left.
    RunFrames(1);
    EXPECT_NEAR(OnlyVoice().settings.gain, 0.25f, 1e-5);
    EXPECT_NEAR(OnlyVoice().settings.pan, -1.0f, 1e-5);

    // The far listener takes over: the source is now out of range.
    near.SetActive(false);
    RunFrames(1);
    EXPECT_NEAR(OnlyVoice().settings.gain, 0.0f, 1e-5);

    // With no listener at all the positional part is silent, the 2D part is not.
    engine->GetWorld().FindObject("Camera")->SetActive(false);
    source.spatialBlend = 0.25f;
    RunFrames(1);
    // The 2D share is 1 - 0.25 = 0.75 at the default volume, and the positional quarter adds
    // nothing.
    EXPECT_NEAR(OnlyVoice().settings.gain, 0.75f, 1e-5);
}

TEST_F(AudioSourceTest, PlaysOnCreationAndEachTimeItIsSwitchedBackOn) {
    AudioSource& eager = AddSource("Beep", {}, true);
    AudioSource& quiet = AddSource("Hum", {}, false);
    EXPECT_TRUE(eager.IsPlaying());
    EXPECT_FALSE(quiet.IsPlaying());
    EXPECT_EQ(OnlyVoice().clip, "Beep");

    // Moves the voice 0.05 s into the clip, so that a position of 0 further down proves a restart
    // and not a resume.
    RunFrames(3);
    eager.SetEnabled(false);
    EXPECT_FALSE(eager.IsPlaying());
    eager.SetEnabled(true);
    EXPECT_TRUE(eager.IsPlaying());
    EXPECT_EQ(OnlyVoice().position, 0.0) << "from the start";
}

TEST_F(AudioSourceTest, NonLoopingClipPlaysForItsLengthLoopingOneUntilStopped) {
    // Beep lasts 0.25 s: 15 frames at 60 per second.
    AudioSource& once = AddSource("Beep");
    AudioSource& looping = AddSource("Beep");
    looping.loop = true;
    once.Play();
    looping.Play();
    // 14 frames are 0.233 s and two more make 0.267 s. The checks stand on either side of the end
    // at 0.25 s, because on frame 15 itself rounding in the summed frame times could decide the
    // result.
    RunFrames(14);
    EXPECT_TRUE(once.IsPlaying());
    RunFrames(2);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looping.IsPlaying());

    // A further second is four lengths of the clip, so the looping source has gone round several
    // times.
    RunFrames(60);
    EXPECT_TRUE(looping.IsPlaying());
    looping.Stop();
    EXPECT_FALSE(looping.IsPlaying());
    RunFrames(1);
    EXPECT_TRUE(device.PlayingVoices().empty());

    // Playing again restarts from the beginning; a pitch of 2 plays it in half the time.
    once.pitch = 2;
    once.Play();
    // At pitch 2 the clip takes 0.125 s, or 7.5 frames: still playing after 6, over after 8.
    RunFrames(6);
    EXPECT_TRUE(once.IsPlaying());
    RunFrames(2);
    EXPECT_FALSE(once.IsPlaying());
}

TEST_F(AudioSourceTest, PausingTheGameDoesNotStopAudio) {
    AudioSource& source = AddSource("Beep");
    source.Play();
    // Stops game time while the frames still bring real time. The 16 frames run below are 0.267 s,
    // just past the clip's 0.25 s.
    engine->GetTime().SetTimeScale(0);
    RunFrames(1);
    EXPECT_TRUE(source.IsPlaying());
    RunFrames(15);
    EXPECT_FALSE(source.IsPlaying()) << "the clip ran on in real time and ended";
}

TEST_F(AudioSourceTest, SourcesStopWithTheirObjectAndDestroyedOnesReleaseTheirVoice) {
    AudioSource& deactivated = AddSource("Beep");
    AudioSource& destroyed = AddSource("Hum");
    deactivated.loop = true;
    deactivated.Play();
    destroyed.Play();
    // One frame is far less than Hum's 0.5 s, so both voices are still playing and it is not the
    // end of a clip that silences them below.
    RunFrames(1);
    EXPECT_EQ(device.PlayingVoices().size(), 2u);

    deactivated.GetObject().SetActive(false);
    destroyed.GetObject().Destroy();
    // Checked before another frame: both must fall silent at once.
    EXPECT_TRUE(device.PlayingVoices().empty());
    EXPECT_FALSE(deactivated.IsPlaying());
    RunFrames(1);
    // VoiceCount also counts voices that are not playing. The deactivated source keeps its voice,
    // and the destroyed one has given its voice back by the end of the frame.
    EXPECT_EQ(device.VoiceCount(), 1u);

    // Playing on an inactive object does nothing; reactivating does not resume.
    deactivated.Play();
    EXPECT_FALSE(deactivated.IsPlaying());
    // playOnCreation is false for this source, so switching its object on starts nothing.
    deactivated.GetObject().SetActive(true);
    EXPECT_FALSE(deactivated.IsPlaying());
}

TEST_F(AudioSourceTest, SettingAnotherClipWhilePlayingEndsTheOldOne) {
    AudioSource& source = AddSource("Hum");
    source.Play();
    source.clip = engine->GetAudio().GetClip("Beep");
    // The change of clip is noticed during the frame. It ends the old voice and does not start the
    // new clip, which waits for a Play.
    RunFrames(1);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_EQ(OnlyVoice().clip, "Beep");
}

TEST_F(AudioSourceTest, MasterVolumeGoesToTheDeviceWithinZeroAndOne) {
    AudioSystem& audio = engine->GetAudio();
    // Pairs of the volume set and the one expected: 2 is cut to 1 and -1 is raised to 0.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.3f, 0.3f}, {2.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const auto& [set, expected] : cases) {
        audio.SetMasterVolume(set);
        EXPECT_FLOAT_EQ(audio.MasterVolume(), expected);
        // No frame is run in between, so the device must get the limited value directly from the
        // setter.
        EXPECT_FLOAT_EQ(device.MasterGain(), expected);
    }
}

}  // namespace
}  // namespace leapling
