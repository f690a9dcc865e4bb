/*
 * Checks how the input section of a project file becomes axis and button bindings, and that the
 * real project file binds what the game needs. The first tests parse small JSON texts and compare
 * the resulting settings or the error raised. The last one loads project.json from the source
 * assets, builds an Input from its settings, feeds one event and runs one frame. It therefore
 * covers the whole path from file to axis values and button presses.
 */
#include "engine/input/InputSettings.h"

#include "engine/content/ContentError.h"
#include "engine/content/ProjectSettings.h"
#include "engine/input/Input.h"
#include "engine/input/InputNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace leapling {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Dereferences the lookup unchecked, so the name must be a known one.
int Key(const char* name) { return *InputNames::KeyFromName(name); }

// The text is the content of the input section alone, without its "input" key. It must be
// well-formed JSON, because a syntax error raises nlohmann's own exception and not a ContentError.
InputSettings ParseText(const std::string& text) {
    return InputSettings::Parse(nlohmann::json::parse(text), "project.json");
}

// Horizontal sets each option and Plain sets none, so one text covers both reading and defaults.
// Snap is given as false because true is the default, which would hide a setting that was not
// read.
TEST(InputSettingsTest, ReadsAxesAndButtons) {
    const InputSettings settings = ParseText(R"({
        "axes": {"Horizontal": {"negative": ["a", "Left"], "positive": ["D"], "padAxis": "leftx", "dpad": "horizontal",
                                "deadZone": 0.25, "sensitivity": 5, "gravity": 7, "snap": false},
                 "Plain": {}},
        "buttons": {"Dash": {"keys": ["Left Shift"], "pad": [2, 5, 13]}}})");
    // An assertion that stops the test, since the lines below index into the vector.
    ASSERT_EQ(settings.axes.size(), 2u);
    const AxisBinding& horizontal = settings.axes[0];
    EXPECT_EQ(horizontal.name, "Horizontal");
    // The text has "a" in lower case and still gives the same key as "A".
    EXPECT_THAT(horizontal.negativeKeys, ElementsAre(Key("A"), Key("Left")));
    EXPECT_THAT(horizontal.positiveKeys, ElementsAre(Key("D")));
    EXPECT_EQ(horizontal.padAxis, PadAxis::LeftX);
    EXPECT_EQ(horizontal.dpad, DpadDirection::Horizontal);
    EXPECT_FLOAT_EQ(horizontal.deadZone, 0.25f);
    EXPECT_FLOAT_EQ(horizontal.sensitivity, 5.0f);
    EXPECT_FLOAT_EQ(horizontal.gravity, 7.0f);
    EXPECT_FALSE(horizontal.snap);
    const AxisBinding& plain = settings.axes[1];
    // Without a padAxis the axis listens to no stick, which an empty optional expresses.
    EXPECT_FALSE(plain.padAxis.has_value());
    EXPECT_EQ(plain.dpad, DpadDirection::None);
    EXPECT_TRUE(plain.snap);
    ASSERT_EQ(settings.buttons.size(), 1u);
    EXPECT_EQ(settings.buttons[0].name, "Dash");
    EXPECT_THAT(settings.buttons[0].keys, ElementsAre(Key("Left Shift")));
    EXPECT_THAT(settings.buttons[0].padButtons, ElementsAre(2, 5, 13));
}

// Each error must name the file, the dotted path of the setting and the problem. Misspelled
// settings such as "key" for "keys" are refused rather than ignored, so a typo cannot quietly
// leave a button unbound.
TEST(InputSettingsTest, MistakesNameTheKeyAtFault) {
    struct Case {
        const char* text;
        const char* key;
        const char* problem;
    };
    // A dead zone may be 0 but not 1, and a sensitivity of 0 is refused as well. Gamepad buttons
    // end at 13, so 14 is the first number out of range. A wrong type, such as "fast" for gravity,
    // gets the same message as a number out of range.
    const Case cases[] = {
        {R"([])", "input", "expected an object"},
        {R"({"axis": {}})", "input.axis", "unknown input setting"},
        {R"({"axes": {"H": {"negative": ["Lft"]}}})", "input.axes.H.negative", "\"Lft\" is not a key name"},
        {R"({"axes": {"H": {"positive": "D"}}})", "input.axes.H.positive", "expected an array of key names"},
        {R"({"axes": {"H": {"padAxis": "leftz"}}})", "input.axes.H.padAxis", "\"leftx\", \"lefty\""},
        {R"({"axes": {"H": {"dpad": "diagonal"}}})", "input.axes.H.dpad", "\"horizontal\" or \"vertical\""},
        {R"({"axes": {"H": {"deadZone": 1}}})", "input.axes.H.deadZone", "from 0 to below 1"},
        {R"({"axes": {"H": {"sensitivity": 0}}})", "input.axes.H.sensitivity", "above 0"},
        {R"({"axes": {"H": {"gravity": "fast"}}})", "input.axes.H.gravity", "above 0"},
        {R"({"axes": {"H": {"snap": 1}}})", "input.axes.H.snap", "true or false"},
        {R"({"axes": {"H": {"invert": true}}})", "input.axes.H.invert", "unknown axis setting"},
        {R"({"buttons": {"Jump": {"pad": [14]}}})", "input.buttons.Jump.pad", "gamepad buttons 0 to 13"},
        {R"({"buttons": {"Jump": {"keys": [32]}}})", "input.buttons.Jump.keys", "expected a key name"},
        {R"({"buttons": {"Jump": {"key": ["Space"]}}})", "input.buttons.Jump.key", "unknown button setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseText(c.text);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), HasSubstr("project.json"));
            // The quotes around the path make the match exact: 'input' is not found inside
            // 'input.axis'.
            EXPECT_THAT(error.what(), HasSubstr(std::string("'") + c.key + "'"));
            EXPECT_THAT(error.what(), HasSubstr(c.problem));
        }
    }
}

// The names the game reads, fed by the keys and gamepad parts a player expects.
TEST(InputSettingsTest, TheProjectBindsWhatTheGameReads) {
    // Reads the project's own file, so changing its bindings can fail this test.
    // LEAPLING_SOURCE_ASSETS has to be defined by the build as the asset folder.
    const ProjectSettings project =
        ProjectSettings::Load(std::filesystem::path(LEAPLING_SOURCE_ASSETS) / "project.json");
    // Axes lists only the values to check, while buttons lists the ones that must go down. The
    // others among Jump, Dash and Fire must then stay up.
    struct Case {
        const char* what;
        InputEvent event;
        std::vector<std::pair<const char*, float>> axes;
        std::vector<const char*> buttons;
    };
    const InputEvent dpadLeft = InputEvent::PadButtonChange(0, static_cast<int>(PadButton::DpadLeft), true);
    // The arrow keys and the d-pad drive both the plain axis and its Arrows twin, while letters
    // and the stick drive only the plain one. So Left gives -1 on both Horizontal and
    // HorizontalArrows, but D gives 1 and 0.
    const Case cases[] = {
        {"D", InputEvent::Key(Key("D"), true), {{"Horizontal", 1.0f}, {"HorizontalArrows", 0.0f}}, {}},
        {"Left", InputEvent::Key(Key("Left"), true), {{"Horizontal", -1.0f}, {"HorizontalArrows", -1.0f}}, {}},
        {"W", InputEvent::Key(Key("W"), true), {{"Vertical", 1.0f}, {"VerticalArrows", 0.0f}}, {}},
        {"Down", InputEvent::Key(Key("Down"), true), {{"Vertical", -1.0f}, {"VerticalArrows", -1.0f}}, {}},
        {"stick up",
         InputEvent::PadAxisMove(0, PadAxis::LeftY, 1.0f),
         {{"Vertical", 1.0f}, {"VerticalArrows", 0.0f}},
         {}},
        {"d-pad left", dpadLeft, {{"Horizontal", -1.0f}, {"HorizontalArrows", -1.0f}}, {}},
        {"Space", InputEvent::Key(Key("Space"), true), {}, {"Jump"}},
        {"south", InputEvent::PadButtonChange(0, static_cast<int>(PadButton::South), true), {}, {"Jump"}},
        {"Left Shift", InputEvent::Key(Key("Left Shift"), true), {}, {"Dash"}},
        {"west", InputEvent::PadButtonChange(0, static_cast<int>(PadButton::West), true), {}, {"Dash"}},
        {"C", InputEvent::Key(Key("C"), true), {}, {"Fire"}},
        {"north", InputEvent::PadButtonChange(0, static_cast<int>(PadButton::North), true), {}, {"Fire"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Input for each case keeps earlier presses out. Its log callback fails the test, so
        // a name the project does not define is caught even where the expected value is 0.
        Input input(project.input, [](const std::string& line) { ADD_FAILURE() << line; });
        // The gamepad has to be plugged in first, because events from an empty slot are dropped.
        input.Feed(InputEvent::PadConnected(0, "Pad"));
        input.Feed(c.event);
        input.BeginFrame(1.0 / 60.0);
        // The raw value is read because a key's smoothed value may still be ramping after one
        // frame.
        for (const auto& [axis, raw] : c.axes) EXPECT_FLOAT_EQ(input.AxisRaw(axis), raw) << axis;
        for (const char* button : {"Jump", "Dash", "Fire"}) {
            // Comparing with a string_view compares the text. Two const char pointers would be
            // compared by address.
            const bool bound =
                std::find(c.buttons.begin(), c.buttons.end(), std::string_view(button)) != c.buttons.end();
            EXPECT_EQ(input.ButtonDown(button), bound) << button;
        }
    }
}

}  // namespace
}  // namespace leapling
