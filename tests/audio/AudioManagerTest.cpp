#include "audio/AudioManager.h"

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
        AudioManager::instance->GetObject().Destroy();
        ASSERT_FALSE(AudioManager::instance);
    }

    AudioManager& MakeManager(std::vector<Sound> sounds) {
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
    EXPECT_EQ(test::EventsOfType(*engine_, "sound").size(), 2u);
}

TEST_F(AudioManagerTest, PositionalSoundsAreOverlappingOneShotsHeardOutToFifteenTimesTheirVolume) {
    AudioManager& manager = MakeManager({Named("Boss1_Stomp", 0.5f)});
    manager.PlaySound("Boss1_Stomp", {3, 4, 0});
    manager.PlaySound("Boss1_Stomp", {3, 4, 0});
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
    EXPECT_EQ(engine_->GetWorld().FindObject("Spatial Sound (One Shot)"), nullptr);
}

TEST_F(AudioManagerTest, ALaterCopyRemovesItselfAndPlaysNothingOnAwake) {
    AudioManager& first = MakeManager({Named("Music", 1.0f, true)});
    EXPECT_TRUE(first.Sounds[0].Source->IsPlaying());
    MakeManager({Named("Music", 1.0f, true)});
    EXPECT_EQ(AudioManager::instance.Get(), &first);
    EXPECT_EQ(test::EventsOfType(*engine_, "sound").size(), 1u);
}

}  // namespace
}  // namespace leapling
