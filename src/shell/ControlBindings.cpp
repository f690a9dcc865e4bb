/*
 * Holds the player's keys and pad buttons for each action and builds the input settings from them.
 * lists_ runs parallel to Actions(): Reset fills it from defaults_, Rebind edits it and Load
 * replaces it as a whole. Settings lays the lists over a copy of the defaults, and Save writes
 * them as the JSON that Load reads. An action is either a button or one side of an axis, and an
 * axis's d-pad is spelled out as single buttons so that each side can be changed alone.
 */
#include "shell/ControlBindings.h"

#include "engine/input/InputEvent.h"
#include "engine/input/InputNames.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>

namespace leapling {

namespace {

using Json = nlohmann::json;

bool Contains(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The d-pad button an axis bound to the d-pad reads on one side.
std::optional<int> DpadButton(DpadDirection dpad, int direction) {
    if (dpad == DpadDirection::Horizontal) {
        return static_cast<int>(direction < 0 ? PadButton::DpadLeft : PadButton::DpadRight);
    }
    if (dpad == DpadDirection::Vertical)
        return static_cast<int>(direction < 0 ? PadButton::DpadDown : PadButton::DpadUp);
    return std::nullopt;
}

// The d-pad of an axis as plain buttons on each side, so single buttons can be taken away from it.
void SpellOutDpad(AxisBinding& axis) {
    // The d-pad button goes to the front of its side's list, and the first code is the one Shown
    // displays and Rebind replaces.
    if (const std::optional<int> negative = DpadButton(axis.dpad, -1)) {
        axis.negativePadButtons.insert(axis.negativePadButtons.begin(), *negative);
    }
    if (const std::optional<int> positive = DpadButton(axis.dpad, 1)) {
        axis.positivePadButtons.insert(axis.positivePadButtons.begin(), *positive);
    }
    // Cleared so that the d-pad does not go on working beside the buttons that now stand for it.
    // It also makes a second call change nothing.
    axis.dpad = DpadDirection::None;
}

bool HasActions(const std::string& binding) {
    const auto& actions = ControlBindings::Actions();
    return std::any_of(actions.begin(), actions.end(), [&](const ControlAction& a) { return a.binding == binding; });
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string PadName(int button, bool portuguese) {
    // Both tables are indexed by pad button number, so their entries must keep that order. An
    // entry left out would be a null pointer, which cannot be made into a string.
    static const std::array<const char*, kPadButtonCount> english{
        "SOUTH", "EAST",       "WEST",        "NORTH",    "LEFT SHOULDER", "RIGHT SHOULDER", "BACK",
        "START", "LEFT STICK", "RIGHT STICK", "D-PAD UP", "D-PAD DOWN",    "D-PAD LEFT",     "D-PAD RIGHT"};
    static const std::array<const char*, kPadButtonCount> inPortuguese{
        "SUL",   "LESTE",          "OESTE",          "NORTE",     "OMBRO ESQUERDO", "OMBRO DIREITO", "VOLTAR",
        "START", "ANALÓGICO ESQ.", "ANALÓGICO DIR.", "DIR. CIMA", "DIR. BAIXO",     "DIR. ESQUERDA", "DIR. DIREITA"};
    if (button < 0 || button >= kPadButtonCount) return "-";
    return (portuguese ? inPortuguese : english)[static_cast<size_t>(button)];
}

}  // namespace

ControlBindings::ControlBindings(InputSettings defaults) : defaults_(std::move(defaults)) { Reset(); }

// Direction 0 marks a button; -1 and 1 are the negative and positive side of an axis. The list is
// built once and stays where it is, because IndexOf and Rebind tell actions apart by their
// address.
const std::vector<ControlAction>& ControlBindings::Actions() {
    // Directions drive both the hero and the menus' focus, so they meet every other action.
    static const std::vector<ControlAction> actions{
        {"Jump", "JUMP", "PULAR", "Jump", 0, true, false},
        {"Dash", "DASH", "IMPULSO", "Dash", 0, true, false},
        {"Pause", "PAUSE", "PAUSAR", "Pause", 0, true, false},
        {"Left", "LEFT", "ESQUERDA", "Horizontal", -1, true, true},
        {"Right", "RIGHT", "DIREITA", "Horizontal", 1, true, true},
        {"Up", "UP", "CIMA", "Vertical", 1, true, true},
        {"Down", "DOWN", "BAIXO", "Vertical", -1, true, true},
        {"Confirm", "CONFIRM", "CONFIRMAR", "Submit", 0, false, true},
        {"Back", "BACK", "VOLTAR", "Cancel", 0, false, true},
    };
    return actions;
}

const ControlAction* ControlBindings::FindAction(const std::string& id) {
    for (const ControlAction& action : Actions()) {
        if (action.id == id) return &action;
    }
    return nullptr;
}

// What `settings` binds to an action, with both lists empty when no binding has its name.
ControlBindings::Lists ControlBindings::ListsOf(const InputSettings& settings, const ControlAction& action) const {
    Lists lists;
    if (action.direction == 0) {
        for (const ButtonBinding& button : settings.buttons) {
            if (button.name == action.binding) lists = {button.keys, button.padButtons};
        }
        return lists;
    }
    // Copied on purpose: SpellOutDpad changes the axis, and `settings` must stay as it is.
    for (AxisBinding axis : settings.axes) {
        if (axis.name != action.binding) continue;
        SpellOutDpad(axis);
        const bool negative = action.direction < 0;
        lists = {negative ? axis.negativeKeys : axis.positiveKeys,
                 negative ? axis.negativePadButtons : axis.positivePadButtons};
    }
    return lists;
}

void ControlBindings::Reset() {
    lists_.clear();
    // Pushed in the order of Actions(), which makes lists_[i] the lists of action i.
    for (const ControlAction& action : Actions()) lists_.push_back(ListsOf(defaults_, action));
}

bool ControlBindings::IsDefault() const {
    const auto& actions = Actions();
    for (size_t i = 0; i < actions.size(); ++i) {
        const Lists shipped = ListsOf(defaults_, actions[i]);
        // Order counts as well: the same keys with another one first are a change, since the first
        // is the one shown.
        if (shipped.keys != lists_[i].keys || shipped.pad != lists_[i].pad) return false;
    }
    return true;
}

// Works only for a reference to an element of Actions(); a copy of an action would give a
// meaningless index.
size_t ControlBindings::IndexOf(const ControlAction& action) { return static_cast<size_t>(&action - Actions().data()); }

std::vector<int>& ControlBindings::Of(const ControlAction& action, BindingDevice device) {
    Lists& lists = lists_.at(IndexOf(action));
    return device == BindingDevice::Keyboard ? lists.keys : lists.pad;
}

std::vector<int> ControlBindings::Codes(const ControlAction& action, BindingDevice device) const {
    const Lists& lists = lists_.at(IndexOf(action));
    return device == BindingDevice::Keyboard ? lists.keys : lists.pad;
}

// Shows only the first code of the action. The language affects pad buttons alone, and key names
// appear as InputNames gives them, in capitals.
std::string ControlBindings::Shown(const ControlAction& action, BindingDevice device,
                                   const std::string& language) const {
    const std::vector<int> codes = Codes(action, device);
    if (codes.empty()) return "-";
    if (device == BindingDevice::Gamepad) return PadName(codes.front(), language == "pt");
    const std::string name = InputNames::KeyName(codes.front());
    return name.empty() ? "-" : Upper(name);
}

// Makes `code` the first code of the action and leaves its further codes bound. With Jump on Space
// and W and Dash on X, binding Jump to X gives Jump X and W, and Dash gets Space in exchange.
void ControlBindings::Rebind(const ControlAction& action, BindingDevice device, int code) {
    std::vector<int>& mine = Of(action, device);
    const std::optional<int> replaced = mine.empty() ? std::nullopt : std::optional<int>(mine.front());
    // An empty `replaced` equals no code, so an action without codes goes on and gets its first
    // one.
    if (replaced == code) return;
    for (const ControlAction& other : Actions()) {
        // Two actions clash only when both work in play or both work in menus. Jump and Confirm
        // share neither, so they may keep the same key.
        const bool meets = (other.inPlay && action.inPlay) || (other.inMenus && action.inMenus);
        if (&other == &action || !meets) continue;
        std::vector<int>& theirs = Of(other, device);
        if (!Contains(theirs, code)) continue;
        // The other action takes the replaced key in the taken one's place, or simply lets it go.
        if (replaced && !Contains(theirs, *replaced)) {
            // Replaced in position, so a code that was the other action's first stays its first.
            std::replace(theirs.begin(), theirs.end(), code, *replaced);
        } else {
            std::erase(theirs, code);
        }
    }
    const auto own = std::find(mine.begin(), mine.end(), code);
    if (own != mine.end()) {
        // The code was already a further one of this action, so the two trade places: A, B, C
        // bound to C becomes C, B, A, with nothing lost or doubled.
        std::iter_swap(mine.begin(), own);
    } else if (mine.empty()) {
        mine.push_back(code);
    } else {
        mine.front() = code;
    }
}

InputSettings ControlBindings::Settings() const {
    // Untouched bindings return the defaults as they are, with their d-pads not spelled out.
    if (IsDefault()) return defaults_;
    InputSettings settings = defaults_;
    const auto& actions = Actions();
    // What the actions took from their defaults, to be let go by the bindings the screen does not show.
    std::vector<int> takenKeys;
    std::vector<int> takenPad;
    for (size_t i = 0; i < actions.size(); ++i) {
        const Lists shipped = ListsOf(defaults_, actions[i]);
        for (int key : lists_[i].keys) {
            // Only codes the action did not ship with count as taken. A hidden binding that shares
            // a key with an action by default therefore keeps it.
            if (!Contains(shipped.keys, key)) takenKeys.push_back(key);
        }
        for (int button : lists_[i].pad) {
            if (!Contains(shipped.pad, button)) takenPad.push_back(button);
        }
    }
    auto letGo = [](std::vector<int>& codes, const std::vector<int>& taken) {
        std::erase_if(codes, [&taken](int code) { return Contains(taken, code); });
    };
    for (ButtonBinding& button : settings.buttons) {
        // Bindings that have actions are skipped here because their lists are written from lists_
        // below.
        if (HasActions(button.name)) continue;
        letGo(button.keys, takenKeys);
        letGo(button.padButtons, takenPad);
    }
    for (AxisBinding& axis : settings.axes) {
        // Done before the test because both kinds of axis need it: a hidden one so that single
        // d-pad buttons can be let go, and one with actions because its lists already name the
        // d-pad buttons, and a d-pad left set would keep working after a rebind.
        SpellOutDpad(axis);
        if (HasActions(axis.name)) continue;
        letGo(axis.negativeKeys, takenKeys);
        letGo(axis.positiveKeys, takenKeys);
        letGo(axis.negativePadButtons, takenPad);
        letGo(axis.positivePadButtons, takenPad);
    }
    for (size_t i = 0; i < actions.size(); ++i) {
        const ControlAction& action = actions[i];
        const Lists& lists = lists_[i];
        for (ButtonBinding& button : settings.buttons) {
            if (action.direction == 0 && button.name == action.binding) {
                button.keys = lists.keys;
                button.padButtons = lists.pad;
            }
        }
        for (AxisBinding& axis : settings.axes) {
            // Each action writes only its own side, so Left and Right together fill the Horizontal
            // axis.
            if (action.direction == 0 || axis.name != action.binding) continue;
            (action.direction < 0 ? axis.negativeKeys : axis.positiveKeys) = lists.keys;
            (action.direction < 0 ? axis.negativePadButtons : axis.positivePadButtons) = lists.pad;
        }
    }
    return settings;
}

std::string ControlBindings::Save() const {
    // Load takes the empty text as a reset, so a player who changed nothing follows the shipped
    // defaults even if these change.
    if (IsDefault()) return "";
    Json out = Json::object();
    const auto& actions = Actions();
    for (size_t i = 0; i < actions.size(); ++i) {
        Json keys = Json::array();
        for (int key : lists_[i].keys) keys.push_back(InputNames::KeyName(key));
        // Keys are stored by name and pad buttons by number, the forms Load expects.
        out[actions[i].id] = {{"keys", keys}, {"pad", lists_[i].pad}};
    }
    return out.dump();
}

// Returns what is wrong with the text, or nothing when it was taken over.
std::optional<std::string> ControlBindings::Load(const std::string& text) {
    if (text.empty()) {
        Reset();
        return std::nullopt;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    const Json stored = Json::parse(text, nullptr, false);
    if (!stored.is_object()) return "not a JSON object";
    // Read into a copy, so an error halfway leaves the present bindings whole. An action the text
    // does not mention keeps the lists it has now, not its defaults.
    std::vector<Lists> read = lists_;
    for (const auto& [id, value] : stored.items()) {
        const ControlAction* action = FindAction(id);
        if (action == nullptr) return "no action named '" + id + "'";
        // The contains tests must come first, because [] on a const JSON object is undefined for a
        // missing key.
        if (!value.is_object() || !value.contains("keys") || !value.contains("pad") || !value["keys"].is_array() ||
            !value["pad"].is_array()) {
            return "'" + id + "' needs a list of keys and a list of pad buttons";
        }
        Lists lists;
        for (const Json& name : value["keys"]) {
            const std::optional<int> key =
                name.is_string() ? InputNames::KeyFromName(name.get<std::string>()) : std::nullopt;
            if (!key) return "'" + id + "' names a key that does not exist: " + name.dump();
            lists.keys.push_back(*key);
        }
        for (const Json& button : value["pad"]) {
            if (!button.is_number_integer() || button.get<int>() < 0 || button.get<int>() >= kPadButtonCount) {
                return "'" + id + "' names a pad button that does not exist: " + button.dump();
            }
            lists.pad.push_back(button.get<int>());
        }
        // FindAction returns a pointer into Actions(), as IndexOf requires.
        read[IndexOf(*action)] = std::move(lists);
    }
    lists_ = std::move(read);
    return std::nullopt;
}

}  // namespace leapling
