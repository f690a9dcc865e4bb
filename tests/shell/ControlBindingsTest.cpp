// The rules of the player's own bindings: what a rebind takes and gives back, what the hidden bindings let go,
// and the saved text read back or refused.

#include "shell/ControlBindings.h"

#include "engine/content/ProjectSettings.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputNames.h"
#include "support/GameTestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace leapling {
namespace {

// The result is used unchecked, so the name must be one that InputNames knows. The same holds for
// the action ids below.
int Key(const char* name) { return *InputNames::KeyFromName(name); }

std::vector<int> Keys(std::initializer_list<const char*> names) {
    std::vector<int> keys;
    for (const char* name : names) keys.push_back(Key(name));
    return keys;
}

const ControlAction& Action(const char* id) { return *ControlBindings::FindAction(id); }

// The project's own bindings, as the game starts with them.
ControlBindings ShippedBindings() { return ControlBindings(test::MakeGameEngine()->GetProject().input); }

// Returns a reference into the settings passed in, so they must outlive it, and an axis of that
// name must exist.
const AxisBinding& AxisOf(const InputSettings& settings, const std::string& name) {
    return *std::find_if(settings.axes.begin(), settings.axes.end(),
                         [&](const AxisBinding& a) { return a.name == name; });
}

// The new key takes the first place. If another action read at the same time had it, that action
// gets the replaced key in the same position: Jump (Space, J, Z) taking K from Dash (Left Shift,
// K, X) leaves K, J, Z and Left Shift, Space, X. A key of its own is swapped within the action,
// and with a free key the old first one is dropped.
TEST(ControlBindingsTest, ARebindReplacesTheFirstKeyAndATakenKeyMovesOnlyBetweenActionsReadTogether) {
    struct Case {
        const char* name;
        const char* action;
        const char* key;
        std::vector<int> actionKeys;
        const char* other;
        std::vector<int> otherKeys;
    };
    // Menu and play actions may share a key, so Confirm takes Space and Jump keeps it. Directions
    // are read in both, which is why Down and Back exchange keys.
    const Case cases[] = {
        {"a free key", "Jump", "Q", Keys({"Q", "J", "Z"}), "Dash", Keys({"Left Shift", "K", "X"})},
        {"the dash's second key", "Jump", "K", Keys({"K", "J", "Z"}), "Dash", Keys({"Left Shift", "Space", "X"})},
        {"a direction's first key", "Jump", "A", Keys({"A", "J", "Z"}), "Left", Keys({"Space", "Left"})},
        {"one of its own keys", "Jump", "Z", Keys({"Z", "J", "Space"}), "Dash", Keys({"Left Shift", "K", "X"})},
        {"the menus' confirm takes a play key", "Confirm", "Space", Keys({"Space", "Keypad Enter"}), "Jump",
         Keys({"Space", "J", "Z"})},
        {"back takes confirm's key", "Back", "Return", Keys({"Return", "Backspace"}), "Confirm",
         Keys({"Escape", "Keypad Enter"})},
        {"a direction meets the menus too", "Down", "Backspace", Keys({"Backspace", "Down"}), "Back",
         Keys({"Escape", "S"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New bindings for each case, because a rebind can change two actions.
        ControlBindings bindings = ShippedBindings();
        bindings.Rebind(Action(c.action), BindingDevice::Keyboard, Key(c.key));
        EXPECT_EQ(bindings.Codes(Action(c.action), BindingDevice::Keyboard), c.actionKeys);
        EXPECT_EQ(bindings.Codes(Action(c.other), BindingDevice::Keyboard), c.otherKeys);
    }
}

TEST(ControlBindingsTest, TheSettingsCarryTheActionsAndTheHiddenBindingsLetGoOfWhatTheyTook) {
    ControlBindings bindings = ShippedBindings();
    const InputSettings shipped = test::MakeGameEngine()->GetProject().input;
    EXPECT_TRUE(bindings.IsDefault());
    EXPECT_EQ(bindings.Save(), "");
    // Left had A and Left; it loses the second and receives Space, Jump's old first key, in its
    // place.
    bindings.Rebind(Action("Jump"), BindingDevice::Keyboard, Key("Left"));
    bindings.Rebind(Action("Right"), BindingDevice::Gamepad, static_cast<int>(PadButton::LeftStick));
    // Kept in a local because the axis references below point into it.
    const InputSettings settings = bindings.Settings();
    const AxisBinding& horizontal = AxisOf(settings, "Horizontal");
    EXPECT_EQ(horizontal.negativeKeys, Keys({"A", "Space"}));
    EXPECT_EQ(horizontal.positivePadButtons, std::vector<int>{static_cast<int>(PadButton::LeftStick)});
    // The d-pad setting covers both directions at once. With only the right side rebound it no
    // longer fits, so the left side is expected as a plain button.
    EXPECT_EQ(horizontal.dpad, DpadDirection::None);
    EXPECT_EQ(horizontal.negativePadButtons, std::vector<int>{static_cast<int>(PadButton::DpadLeft)});
    const AxisBinding& arrows = AxisOf(settings, "HorizontalArrows");
    EXPECT_TRUE(arrows.negativeKeys.empty()) << "Left jumps now, so the arrow-only axis lets it go";
    EXPECT_EQ(arrows.positiveKeys, Keys({"Right"}));
    EXPECT_EQ(arrows.positivePadButtons, std::vector<int>{static_cast<int>(PadButton::DpadRight)})
        << "the d-pad right stays with the arrows";

    ControlBindings read = ShippedBindings();
    // Load returns a reason when it refuses the text, so an empty result means it was accepted.
    EXPECT_FALSE(read.Load(bindings.Save()));
    EXPECT_EQ(read.Save(), bindings.Save());
    read.Reset();
    EXPECT_TRUE(read.IsDefault());
    EXPECT_EQ(read.Settings().buttons.size(), shipped.buttons.size());
}

TEST(ControlBindingsTest, DamagedSavedTextIsRefusedWithTheReasonAndChangesNothing) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{not json", "not a JSON object"},
        {R"({"Fly": {"keys": [], "pad": []}})", "no action named 'Fly'"},
        {R"({"Jump": {"keys": ["Space"]}})", "'Jump' needs a list of keys and a list of pad buttons"},
        {R"({"Jump": {"keys": ["NoSuchKey"], "pad": []}})", "'Jump' names a key that does not exist: \"NoSuchKey\""},
        {R"({"Jump": {"keys": [], "pad": [14]}})", "'Jump' names a pad button that does not exist: 14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ControlBindings bindings = ShippedBindings();
        // For a text that was accepted by mistake, value_or gives an empty reason, and the
        // comparison fails without reading an empty optional.
        EXPECT_EQ(bindings.Load(c.text).value_or(""), c.reason);
        // A refused text must leave the shipped bindings in force, with none of it applied.
        EXPECT_TRUE(bindings.IsDefault());
    }
}

// Dash has three keys, but only the first, Left Shift, is shown. Pad buttons are named by their
// position, and that word is translated: WEST becomes OESTE in Portuguese.
TEST(ControlBindingsTest, TheScreensNameTheFirstBindingInTheirLanguage) {
    const ControlBindings bindings = ShippedBindings();
    EXPECT_EQ(bindings.Shown(Action("Dash"), BindingDevice::Keyboard, "en"), "LEFT SHIFT");
    EXPECT_EQ(bindings.Shown(Action("Dash"), BindingDevice::Gamepad, "en"), "WEST");
    EXPECT_EQ(bindings.Shown(Action("Dash"), BindingDevice::Gamepad, "pt"), "OESTE");
    EXPECT_EQ(bindings.Shown(Action("Left"), BindingDevice::Gamepad, "en"), "D-PAD LEFT");
}

}  // namespace
}  // namespace leapling
