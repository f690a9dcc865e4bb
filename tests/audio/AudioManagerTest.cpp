/*
 * Checks the sound player: named sounds that play on a source of their own, positional one-shots
 * that fade with distance, the single live instance, and the component that plays a neighbouring
 * audio source. Each test gets a fresh engine whose shipped player has been destroyed, and those
 * that need a player build one from sounds sharing one clip. Results are read from the sources,
 * the recorded "sound" events and, for gain, the silent device's voices. Lifetimes are checked by
 * counting frames at 60 per second.
 */
#include "audio/AudioManager.h"

#include "audio/AnimationEventAudio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentAudioDevice.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "support/GameTestEngine.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

// An unlisted scene with the shipped interface, and a sound player made in code with a short clip.
class AudioManagerTest : public testing::Test {
protected:
    void SetUp() override {
        engine_ = test::MakeGameEngine();
        test::StartScene(*engine_, "shell/Unlisted");
        clip_ = engine_->GetAudio().GetClip("gallery/chime");
        // The shipped one comes with every scene; these tests make their own.
        ASSERT_TRUE(AudioManager::instance);
        // Must come before a test builds its own: while an instance lives, a later player gives
        // way to it.
        AudioManager::instance->GetObject().Destroy();
        ASSERT_FALSE(AudioManager::instance);
    }

    AudioManager& MakeManager(std::vector<Sound> sounds) {
        // The object stays unbuilt until its sounds are filled in, so the player finds the whole
        // list, play-on-awake flags included, when Build starts it.
        SceneObject& object = engine_->GetWorld().CreateUnbuiltObject("Sounds", nullptr);
        AudioManager& manager = object.AddComponent<AudioManager>();
        manager.Sounds = std::move(sounds);
        engine_->GetWorld().Build(object);
        return manager;
    }

    Sound Named(const char* name, float volume = 1.0f, bool playOnAwake = false) {
        Sound sound;
        sound.Name = name;
        sound.Clip = clip_;
        sound.Volume = volume;
        sound.PlayOnAwake = playOnAwake;
        return sound;
    }

    std::unique_ptr<Engine> engine_;
    std::shared_ptr<const AudioClip> clip_;
};

TEST_F(AudioManagerTest, TheFirstSoundOfANamePlaysOnItsOwnSourceAndRestarts) {
    AudioManager& manager = MakeManager({Named("Jump", 0.5f), Named("Jump", 0.9f), Named("Coin")});
    EXPECT_EQ(AudioManager::instance.Get(), &manager);
    manager.SetPitch("Jump", 1.1f);
    manager.PlaySound("Jump");
    manager.PlaySound("Jump");
    manager.PlaySound("Nothing");
    EXPECT_FLOAT_EQ(manager.Sounds[0].Source->pitch, 1.1f);
    EXPECT_FLOAT_EQ(manager.Sounds[1].Source->pitch, 1.0f);
    EXPECT_TRUE(manager.Sounds[0].Source->IsPlaying());
    EXPECT_FALSE(manager.Sounds[1].Source->IsPlaying());
    // Three calls, two events: each "Jump" starts the same source again, and the unknown name is
    // ignored.
    EXPECT_EQ(test::EventsOfType(*engine_, "sound").size(), 2u);
}

TEST_F(AudioManagerTest, PositionalSoundsAreOverlappingOneShotsHeardOutToFifteenTimesTheirVolume) {
    AudioManager& manager = MakeManager({Named("Boss1_Stomp", 0.5f)});
    manager.PlaySound("Boss1_Stomp", {3, 4, 0});
    manager.PlaySound("Boss1_Stomp", {3, 4, 0});
    // The search also returns sources that are not one-shots, hence the filter by object name.
    const auto shots = engine_->GetWorld().FindObjectsOfType<AudioSource>();
    std::vector<AudioSource*> oneShots;
    for (AudioSource* source : shots) {
        if (source->GetObject().Name() == "Spatial Sound (One Shot)") oneShots.push_back(source);
    }
    ASSERT_EQ(oneShots.size(), 2u);
    EXPECT_FLOAT_EQ(oneShots[0]->maxDistance, 7.5f);
    EXPECT_FLOAT_EQ(oneShots[0]->minDistance, 2.0f);
    EXPECT_FLOAT_EQ(oneShots[0]->spatialBlend, 1.0f);
    EXPECT_TRUE(oneShots[0]->IsPlaying());
    const auto events = test::EventsOfType(*engine_, "sound");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].position->x, 3.0f);

    // Gone once the clip and one more second have played.
    test::RunFrames(*engine_, static_cast<int>((oneShots[0]->ClipLength() + 1.0) * 60.0) + 2);
    // The cut to whole frames can lose almost one, which the 2 extra cover: a clip of 0.5 s would
    // give 1.5 × 60 + 2 = 92 frames. The look-up goes by name because the pointers above do not
    // outlive their objects.
    EXPECT_EQ(engine_->GetWorld().FindObject("Spatial Sound (One Shot)"), nullptr);
}

TEST_F(AudioManagerTest, ALaterCopyRemovesItselfAndPlaysNothingOnAwake) {
    AudioManager& first = MakeManager({Named("Music", 1.0f, true)});
    EXPECT_TRUE(first.Sounds[0].Source->IsPlaying());
    MakeManager({Named("Music", 1.0f, true)});
    EXPECT_EQ(AudioManager::instance.Get(), &first);
    // A second event here would mean that the copy had started its own "Music" before going.
    EXPECT_EQ(test::EventsOfType(*engine_, "sound").size(), 1u);
}

TEST_F(AudioManagerTest, APositionalOneShotFadesWithDistanceAndGoesAfterItsClipAndASecond) {
    AudioManager& manager = MakeManager({Named("Ghost_Dash", 0.5f)});
    AudioListener* listener = engine_->GetWorld().FindObjectOfType<AudioListener>();
    ASSERT_NE(listener, nullptr);
    const Vector3 ear = listener->GetTransform().Position();
    auto& device = dynamic_cast<SilentAudioDevice&>(engine_->GetAudio().Device());
    // Full volume within 2 units, nothing from 7.5 (0.5 × 15) on, linear between.
    const struct {
        float distance;
        // The volume times (7.5 - distance) / (7.5 - 2) between the two limits: at 5 units 0.5 ×
        // 2.5 / 5.5, about 0.227.
        float gain;
    } cases[] = {{1.0f, 0.5f}, {5.0f, 0.5f * 2.5f / 5.5f}, {8.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        manager.PlaySound("Ghost_Dash", ear + Vector3{c.distance, 0, 0});
        test::RunFrames(*engine_, 1);
        const auto voices = device.PlayingVoices();
        ASSERT_FALSE(voices.empty());
        // Shots from earlier passes may still be playing, so the last voice is taken as the
        // newest.
        EXPECT_NEAR(voices.back().settings.gain, c.gain, 1e-4);
    }

    SceneObject* last = engine_->GetWorld().FindObject("Spatial Sound (One Shot)");
    ASSERT_NE(last, nullptr);
    // The reference turns false once the object is destroyed, which a plain pointer could not
    // show.
    const Ref<SceneObject> shot(last);
    const double life = last->GetComponent<AudioSource>()->ClipLength() + 1.0;
    // The three shots are 1 to 3 frames old by now. Whichever was found, it is still short of its
    // end after this run, and past it after the 8 frames that follow.
    test::RunFrames(*engine_, static_cast<int>(life * 60.0) - 6);
    EXPECT_TRUE(shot) << "still there a tenth of a second before";
    test::RunFrames(*engine_, 8);
    EXPECT_FALSE(shot);
}

TEST_F(AudioManagerTest, AnAnimationEventPlaysTheSourceBesideIt) {
    SceneObject& object = engine_->GetWorld().CreateUnbuiltObject("Wall", nullptr);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = clip_;
    // Without this the source could already be playing after Build, and the call to Play would
    // prove nothing.
    source.playOnCreation = false;
    source.pitch = 0.8f;
    object.AddComponent<AnimationEventAudio>();
    engine_->GetWorld().Build(object);
    EXPECT_FALSE(source.IsPlaying());
    object.GetComponent<AnimationEventAudio>()->Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.pitch, 0.8f) << "with the source's own settings";
}

}  // namespace
}  // namespace leapling
