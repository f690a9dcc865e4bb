#include "audio/MusicManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/content/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

using test::RunSeconds;

// The shipped music player, brought by every scene, in a scene without a track of its own.
class MusicManagerTest : public testing::Test {
protected:
    void SetUp() override {
        engine_ = test::MakeGameEngine();
        test::StartScene(*engine_, "shell/Unlisted");
        ASSERT_TRUE(MusicManager::instance);
    }

    MusicManager& Music() { return *MusicManager::instance; }

    AudioSource& Track(const std::string& name) {
        for (const Ref<SceneObject>& source : Music().musicSources) {
            if (source->Name() == name) return *source->GetComponent<AudioSource>();
        }
        throw std::runtime_error("no music source " + name);
    }

    // How far into its clip the device is with the track, or -1 when it does not play.
    double PlayedSeconds(const std::string& name) {
        auto& device = dynamic_cast<SilentAudioDevice&>(engine_->GetAudio().Device());
        for (const SilentAudioDevice::Voice& voice : device.PlayingVoices()) {
            if (voice.clip == name) return voice.position;
        }
        return -1.0;
    }

    size_t MusicEvents() { return test::EventsOfType(*engine_, "music").size(); }

    std::unique_ptr<Engine> engine_;
};

TEST_F(MusicManagerTest, ACrossFadeRunsOnRealTimeAlsoWhileTheGameStandsStill) {
    Music().PlayMusic("Area1");
    RunSeconds(*engine_, 2.0);
    ASSERT_FLOAT_EQ(Track("Area1").volume, 1.0f);
    engine_->GetTime().SetTimeScale(0.0f);
    const size_t before = MusicEvents();

    Music().PlayMusic("Area2");
    // Seconds since the request, and both volumes then: the old track fades out at once over a second, the new
    // one waits half a second and fades in over the next.
    struct Sample {
        double at;
        float area1;
        float area2;
        bool area2Playing;
    };
    const Sample samples[] = {
        {0.25, 0.75f, 0.0f, false}, {0.45, 0.55f, 0.0f, false}, {0.75, 0.25f, 0.25f, true},
        {1.0, 0.0f, 0.5f, true},    {1.5, 0.0f, 1.0f, true},    {3.0, 0.0f, 1.0f, true},
    };
    double now = 0.0;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.at);
        RunSeconds(*engine_, sample.at - now);
        now = sample.at;
        // A frame passes between a trigger and its fade's first step.
        EXPECT_NEAR(Track("Area1").volume, sample.area1, 0.03);
        EXPECT_NEAR(Track("Area2").volume, sample.area2, 0.03);
        EXPECT_EQ(Track("Area2").IsPlaying(), sample.area2Playing);
    }
    EXPECT_TRUE(Track("Area1").IsPlaying()) << "a faded-out track plays on silently";
    EXPECT_EQ(Music().currentSong, "Area2");

    const auto events = test::EventsOfType(*engine_, "music");
    ASSERT_EQ(events.size(), before + 3);
    EXPECT_EQ(events[before].name, "Area1");
    EXPECT_EQ(events[before].value, 0.0);
    EXPECT_EQ(events[before + 1].name, "Area2");
    EXPECT_FALSE(events[before + 1].value.has_value()) << "the request itself";
    EXPECT_EQ(events[before + 2].name, "Area2");
    EXPECT_EQ(events[before + 2].value, 1.0);
}

TEST_F(MusicManagerTest, TheSameTrackTwiceGoesOnUntouched) {
    Music().PlayMusic("Area2");
    RunSeconds(*engine_, 2.0);
    const size_t before = MusicEvents();
    const double played = PlayedSeconds("Area2");
    ASSERT_GT(played, 1.0);

    Music().PlayMusic("Area2");
    RunSeconds(*engine_, 1.0);
    EXPECT_EQ(MusicEvents(), before);
    EXPECT_FLOAT_EQ(Track("Area2").volume, 1.0f);
    EXPECT_NEAR(PlayedSeconds("Area2"), played + 1.0, 0.02) << "not restarted";
}

TEST_F(MusicManagerTest, ANameNoSourcePlaysFadesEverythingOutAndStartsNothing) {
    for (const char* silence : {"", "NoSuchTrack"}) {
        SCOPED_TRACE(silence);
        Music().PlayMusic("MainMenu");
        RunSeconds(*engine_, 2.0);
        Music().PlayMusic(silence);
        RunSeconds(*engine_, 2.0);
        for (const Ref<SceneObject>& source : Music().musicSources) {
            EXPECT_FLOAT_EQ(source->GetComponent<AudioSource>()->volume, 0.0f) << source->Name();
        }
        EXPECT_EQ(Music().currentSong, silence);
    }
}

TEST_F(MusicManagerTest, ARequestDuringAnotherTracksDelayLetsBothStart) {
    Music().PlayMusic("Area1");
    RunSeconds(*engine_, 0.25);
    Music().PlayMusic("Area2");  // Area1 is still silent, waiting: it is not faded out
    RunSeconds(*engine_, 2.0);
    EXPECT_FLOAT_EQ(Track("Area1").volume, 1.0f);
    EXPECT_FLOAT_EQ(Track("Area2").volume, 1.0f);
    EXPECT_TRUE(Track("Area1").IsPlaying());
    EXPECT_TRUE(Track("Area2").IsPlaying());
}

TEST_F(MusicManagerTest, TheVictoryTrackAtAFinishGivesWayToTheNextScenesTrack) {
    test::StartScene(*engine_, "graph/Level1");
    MusicManager* player = MusicManager::instance.Get();
    RunSeconds(*engine_, 2.0);
    EXPECT_EQ(player->currentSong, "Area2");
    EXPECT_FLOAT_EQ(Track("Area2").volume, 1.0f);

    UserInterface::instance->FinishLevel();  // the game stands still from here
    engine_->GetTime().SetTimeScale(0.0f);
    RunSeconds(*engine_, 2.0);
    EXPECT_EQ(player->currentSong, "Helmet");
    EXPECT_FLOAT_EQ(Track("Area2").volume, 0.0f);
    EXPECT_FLOAT_EQ(Track("Helmet").volume, 1.0f);
    EXPECT_TRUE(Track("Helmet").IsPlaying());

    // The next level: the same player, and its track back from the start.
    test::StartScene(*engine_, "graph/Level21");
    EXPECT_EQ(MusicManager::instance.Get(), player);
    RunSeconds(*engine_, 2.0);
    EXPECT_EQ(player->currentSong, "Area2");
    EXPECT_FLOAT_EQ(Track("Helmet").volume, 0.0f);
    EXPECT_FLOAT_EQ(Track("Area2").volume, 1.0f);
    EXPECT_NEAR(PlayedSeconds("Area2"), 1.5, 0.1);
}

}  // namespace
}  // namespace leapling
