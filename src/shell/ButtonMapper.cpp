#include "shell/ButtonMapper.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

#include <optional>
#include <string_view>

namespace leapling {

namespace {

constexpr std::string_view kPadPrefix = "pad ";
constexpr std::string_view kButtonPrefix = "button ";

bool WentDown(Input& input, std::string_view key) {
    // A named input button follows the player's bindings.
    if (key.starts_with(kButtonPrefix)) return input.ButtonDown(key.substr(kButtonPrefix.size()));
    if (key.starts_with(kPadPrefix)) {
        const std::optional<int> button = InputNames::PadButtonFromName(key.substr(kPadPrefix.size()));
        return button && input.PadButtonDown(*button);
    }
    return input.KeyDown(key);
}

}  // namespace

void ButtonMapper::Reflect(TypeBuilder<ButtonMapper>& type) { type.Field("keys", &ButtonMapper::keys); }

void ButtonMapper::OnFrame() {
    Button* button = GetObject().GetComponent<Button>();
    if (button == nullptr) return;
    // Keys press only a button of the panel that was on top when they went down, like every other input.
    UiSystem& ui = GetEngine().GetUi();
    if (!ui.TakesKeys(*button)) return;
    Input& input = GetEngine().GetInput();
    for (const std::string& key : keys) {
        if (WentDown(input, key)) ui.Press(*button);
    }
}

}  // namespace leapling
