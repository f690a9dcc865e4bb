/*
 * Builds engines with different device openers and checks which device the audio system ends up
 * with and what it logs. An opener that throws or returns null leads to a SilentAudioDevice and
 * one log line with the reason; an empty opener leads to the same device without a line. OpenWith
 * collects the log from the moment the engine is built, since that is when the device is opened.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"

#include "support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace leapling {
namespace {

using ::testing::HasSubstr;

// An engine together with the lines it has logged.
struct Opened {
    std::unique_ptr<Engine> engine;
    std::vector<std::string> log;
};

std::unique_ptr<Opened> OpenWith(AudioDeviceOpener open) {
    // Lives on the heap because the log sink keeps the address of its log: returning the pointer
    // does not move the vector. It must also exist before the engine, which may log while it is
    // being constructed.
    auto opened = std::make_unique<Opened>();
    EngineSetup setup;
    setup.assetsRoot = LEAPLING_TEST_FIXTURES;
    setup.project = test::TestProject();
    setup.logSink = [log = &opened->log](const std::string& line) { log->push_back(line); };
    setup.openAudio = std::move(open);
    opened->engine = std::make_unique<Engine>(std::move(setup));
    return opened;
}

TEST(AudioSystemTest, WithoutASoundDeviceTheGameRunsSilentAndSaysSoOnce) {
    struct Case {
        const char* name;
        AudioDeviceOpener open;
        const char* reason;
    };
    const Case cases[] = {
        {"the device fails", []() -> std::unique_ptr<AudioDevice> { throw std::runtime_error("no sound card"); },
         "no sound card"},
        {"there is no device", [] { return std::unique_ptr<AudioDevice>(); }, "no device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = OpenWith(c.open);
        Engine& engine = *opened->engine;
        auto* silent = dynamic_cast<SilentAudioDevice*>(&engine.GetAudio().Device());
        ASSERT_NE(silent, nullptr);
        // The line is already there before any frame has run or any sound was asked for.
        ASSERT_EQ(opened->log.size(), 1u);
        EXPECT_THAT(opened->log[0], HasSubstr(c.reason));
        EXPECT_THAT(opened->log[0], HasSubstr("silent"));

        // It plays on as if with sound, and says nothing more.
        SceneObject& object = engine.GetWorld().CreateObject("Speaker");
        auto& source = object.AddComponent<AudioSource>();
        source.clip = engine.GetAudio().GetClip("Beep");
        source.Play();
        // Ten frames are 0.167 s, less than Beep's 0.25 s, so the source must still count as
        // playing.
        for (int frame = 0; frame < 10; ++frame) engine.RunFrame(1.0 / 60.0);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_EQ(opened->log.size(), 1u);
    }
}

TEST(AudioSystemTest, UsesTheOpenedDeviceOrQuietlyTheSilentOneWhenNoneIsAskedFor) {
    SilentAudioDevice* made = nullptr;
    auto opened = OpenWith([&made] {
        auto device = std::make_unique<SilentAudioDevice>();
        made = device.get();
        return device;
    });
    // Compares addresses, because the opened device has the same type as the fallback and a type
    // check could not tell them apart.
    EXPECT_EQ(&opened->engine->GetAudio().Device(), made);
    EXPECT_TRUE(opened->log.empty());

    // The headless runner asks for none.
    opened = OpenWith({});
    EXPECT_NE(dynamic_cast<SilentAudioDevice*>(&opened->engine->GetAudio().Device()), nullptr);
    EXPECT_TRUE(opened->log.empty());
}

}  // namespace
}  // namespace leapling
