/*
 * Follows a sprite's name from text to picture: parsing the text, finding the frame in a sheet,
 * and switching sprites through an animation track. Each stage is also fed bad input, and the
 * error must say what is wrong and name the text or file it came from. A sprite checks its text
 * when it is constructed, which is why an animation with a bad name already fails while it is
 * being parsed.
 */
#include "engine/content/Sprite.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentError.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace leapling {
namespace {

using ::testing::HasSubstr;

TEST(SpriteTest, TextNamesAPictureOrAFrameByIndexOrName) {
    struct Case {
        const char* text;
        const char* sheet;
        bool hasFrame;
        int index;
        const char* frameName;
    };
    // The part after # is always kept as the frame's name. It also becomes an index when it is a
    // number, so "#3" gives 3 and "3", while "#Run3" gives -1 and "Run3".
    const Case cases[] = {
        {"gallery/hero", "gallery/hero", false, -1, ""},
        {"player/run#3", "player/run", true, 3, "3"},
        {"player/run#Run3", "player/run", true, -1, "Run3"},
        {"a/b/c#0", "a/b/c", true, 0, "0"},
    };
    for (const Case& c : cases) {
        const Sprite sprite(c.text);
        EXPECT_EQ(sprite.Sheet(), c.sheet);
        EXPECT_EQ(sprite.HasFrame(), c.hasFrame);
        EXPECT_EQ(sprite.FrameIndex(), c.index);
        EXPECT_EQ(sprite.FrameName(), c.frameName);
        EXPECT_EQ(sprite.Text(), c.text);
    }
    EXPECT_TRUE(Sprite("").IsEmpty());
}

TEST(SpriteTest, NamesThatLeaveTheSpritesFolderOrLackAFrameAreRefused) {
    // Each text is paired with a part of the message it must cause. An empty path part, as in
    // "player//run", is refused with the same words as "..".
    const std::pair<const char*, const char*> cases[] = {
        {"../secrets", "must not leave"}, {"player/../../x", "must not leave"}, {"/etc/passwd", "plain name"},
        {"player\\run", "plain name"},    {"player/run#", "one frame"},         {"#3", "names no picture"},
        {"player/run#1#2", "one frame"},  {"player//run", "must not leave"},
    };
    for (const auto& [text, problem] : cases) {
        try {
            Sprite sprite(text);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr(problem)) << text;
            EXPECT_THAT(error.what(), HasSubstr(text));
        }
    }
}

TEST(SpriteTest, SheetFramesReadWithPivotsAndBrokenSheetsNameTheProblem) {
    const auto fixtures = std::filesystem::path(__FILE__).parent_path() / "fixtures/sprites/test";
    const SpriteSheet sheet = SpriteSheet::Load(fixtures / "quad.json");
    ASSERT_EQ(sheet.Frames().size(), 3u);
    const SpriteSheet::Frame* corner = sheet.FindFrame("Corner");
    ASSERT_NE(corner, nullptr);
    // Lookup by name and by index must give the very same frame, not an equal copy. With three
    // frames, index 3 is the first one past the end and gives null.
    EXPECT_EQ(corner, sheet.FindFrame(2));
    EXPECT_EQ(corner->rect.w, 4);
    EXPECT_EQ(corner->pivot, Vector2(0, 0));
    EXPECT_EQ(sheet.FindFrame(0)->pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(sheet.FindFrame(3), nullptr);

    // Covers a misspelt key, sizes below 1, a pivot that is not a pair, a pivot of 1e300, which no
    // float can hold, and JSON that stops halfway.
    const std::pair<const char*, const char*> broken[] = {
        {R"({"frame": []})", "\"frames\" list"},
        {R"({"frames": [{"x": 0, "y": 0, "w": -1, "h": 2}]})", "w"},
        {R"({"frames": [{"x": 0, "y": 0, "w": 1, "h": 2, "pivot": 0.5}]})", "pivot"},
        {R"({"frames": [{"x": 0, "y": 0, "w": 2, "h": 0}]})", "field 'h': expected a whole number from 1"},
        {R"({"frames": [{"x": 0, "y": 0, "w": 0, "h": 2}]})", "field 'w': expected a whole number from 1"},
        {R"({"frames": [{"x": 0, "y": 0, "w": 1, "h": 1, "pivot": [1e300, 0]}]})", "field 'pivot'"},
        {R"({"frames": [)", "broken.json"},  // malformed JSON: the file is named
    };
    const test::TempFolder folder("sprite");
    const auto file = folder / "leapling-sprite-test-broken.json";
    for (const auto& [text, problem] : broken) {
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before Load opens it. Each round overwrites the last.
        std::ofstream(file) << text;
        try {
            SpriteSheet::Load(file);
            ADD_FAILURE() << text << " was accepted";
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), HasSubstr("leapling-sprite-test-broken.json")) << text;
            EXPECT_THAT(error.what(), HasSubstr(problem)) << text;
        }
    }
    std::filesystem::remove(file);
}

TEST(SpriteTest, AnimatorTracksStepThroughSpriteFrames) {
    auto engine = test::MakeEngine();
    // The track names its target as component and field, so the coin below needs a SpriteRenderer
    // for it to act on.
    const auto controller = AnimatorController::Parse(R"({
        "layers": [{"name": "Base", "defaultState": "Spin", "states": [{"name": "Spin", "clip": "Spin"}]}],
        "clips": [{"name": "Spin", "length": 0.5, "loop": true, "tracks": [{"property": "SpriteRenderer.sprite",
            "keys": [{"time": 0, "value": "coin#0"}, {"time": 0.25, "value": "coin#Spin1"}]}]}]
    })",
                                                      "Spin.json", engine->GetTypes());
    SceneObject& coin = engine->GetWorld().CreateObject("Coin");
    auto& renderer = coin.AddComponent<SpriteRenderer>();
    coin.AddComponent<Animator>().SetController(controller);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 6; ++frame) {
        // Frames of 0.125 s add up exactly, so the clip is sampled right on its keys: 0.125, 0.25,
        // 0.375, then 0.5, which wraps to 0, then 0.125 and 0.25 again.
        engine->RunFrame(0.125);
        seen.push_back(renderer.sprite.Text());
    }
    // Held from key to key, and round again after the loop.
    const std::vector<std::string> expected{"coin#0", "coin#Spin1", "coin#Spin1", "coin#0", "coin#0", "coin#Spin1"};
    EXPECT_EQ(seen, expected);

    try {
        // The bad value must be caught on parsing, before any animator plays the clip. The error
        // then joins the file's name with the sprite's own complaint.
        AnimatorController::Parse(R"({"clips": [{"name": "Bad", "length": 1, "tracks": [{"property":
            "SpriteRenderer.sprite", "keys": [{"time": 0, "value": "../up"}]}]}]})",
                                  "Bad.json", engine->GetTypes());
        ADD_FAILURE() << "a sprite outside the sprites folder was accepted";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Bad.json"));
        EXPECT_THAT(error.what(), HasSubstr("must not leave"));
    }
}

}  // namespace
}  // namespace leapling
