#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace leapling {
namespace {

// Every sound and track the game's code and content play, from the game's own assets, through the engine's
// clip loading: each exists under its plain name, decodes, and is as long as its use needs.
TEST(SoundSetTest, EverySoundAndTrackLoadsByNameWithASensibleLength) {
    struct Case {
        const char* name;
        const char* file;  // where the engine must find it, under assets/
        double shortest;
        double longest;
    };
    constexpr double kEffectShortest = 0.02;
    constexpr double kEffectLongest = 3.0;
    const Case cases[] = {
        {"Jump", "sounds/Jump.wav", kEffectShortest, kEffectLongest},
        {"WallJump", "sounds/WallJump.wav", kEffectShortest, kEffectLongest},
        {"Step", "sounds/Step.wav", kEffectShortest, kEffectLongest},
        {"Coin", "sounds/Coin.wav", kEffectShortest, kEffectLongest},
        {"JumpOrb", "sounds/JumpOrb.wav", kEffectShortest, kEffectLongest},
        {"Death", "sounds/Death.wav", kEffectShortest, kEffectLongest},
        {"Collision", "sounds/Collision.wav", kEffectShortest, kEffectLongest},
        {"Stomp", "sounds/Stomp.wav", kEffectShortest, kEffectLongest},
        {"Boss1_Stomp", "sounds/Boss1_Stomp.wav", kEffectShortest, kEffectLongest},
        {"Boss1_Jump", "sounds/Boss1_Jump.wav", kEffectShortest, kEffectLongest},
        {"Ghost_Dash", "sounds/Ghost_Dash.wav", kEffectShortest, kEffectLongest},
        {"Spring", "sounds/Spring.wav", kEffectShortest, kEffectLongest},
        {"TurretShot", "sounds/TurretShot.wav", kEffectShortest, kEffectLongest},
        {"BulletExplode", "sounds/BulletExplode.wav", kEffectShortest, kEffectLongest},
        {"WallRumble", "sounds/WallRumble.wav", kEffectShortest, kEffectLongest},
        {"UiMove", "sounds/UiMove.wav", kEffectShortest, kEffectLongest},
        {"UiConfirm", "sounds/UiConfirm.wav", kEffectShortest, kEffectLongest},
        {"gallery/chime", "sounds/gallery/chime.wav", kEffectShortest, kEffectLongest},
        // The looping tracks, and the fanfare that plays once.
        {"MainMenu", "music/MainMenu.ogg", 40, 90},
        {"Area1", "music/Area1.ogg", 40, 90},
        {"Area2", "music/Area2.ogg", 40, 90},
        {"BossFight", "music/BossFight.ogg", 40, 90},
        {"Helmet", "music/Helmet.ogg", 2, 10},
    };
    const std::filesystem::path assets = LEAPLING_SOURCE_ASSETS;
    test::TestEngineOptions options;
    options.assetsRoot = assets;
    auto engine = test::MakeEngine(std::move(options));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Effects belong in sounds/ and tracks in music/, named after what the game asks for.
        EXPECT_TRUE(std::filesystem::is_regular_file(assets / c.file));
        const auto clip = engine->GetAudio().GetClip(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->Length(), c.shortest);
        EXPECT_LE(clip->Length(), c.longest);
        if (std::string(c.file).starts_with("sounds/")) {
            EXPECT_EQ(clip->Channels(), 1) << "effects are mono, so positional ones can be panned";
        }
    }
}

}  // namespace
}  // namespace leapling
