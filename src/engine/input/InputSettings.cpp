/*
 * Turns the input section of the settings, already parsed as JSON, into lists of axis and button
 * bindings. Parse walks the section's groups and has SectionReader build one binding per entry,
 * handing down the path so far so that an error names the exact setting. Settings left out keep
 * the defaults of the binding structs, while an unknown one is an error, so a misspelling does not
 * go unnoticed. The first failure ends the read, and no partial result is returned.
 */
#include "engine/input/InputSettings.h"

#include "engine/content/JsonFile.h"
#include "engine/content/JsonReader.h"
#include "engine/input/InputNames.h"

#include <cmath>

namespace leapling {
namespace {

using Json = nlohmann::json;

// The input section's bindings, each reported at its path ("input.axes.Horizontal.deadZone").
class SectionReader {
public:
    explicit SectionReader(std::string file) : json_(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const { json_.Fail("", key, problem); }

    void ExpectObject(const Json& value, const std::string& key) const { json_.ExpectObject(value, "", key); }

    // Keeps the order written, repeats included, and takes an empty array as no keys. Types are
    // checked before get, which would otherwise throw the JSON library's own exception, without
    // the setting's path.
    std::vector<int> Keys(const Json& value, const std::string& key) const {
        if (!value.is_array()) Fail(key, "expected an array of key names, got " + DescribeJson(value));
        std::vector<int> keys;
        for (const Json& item : value) {
            if (!item.is_string()) Fail(key, "expected a key name, got " + DescribeJson(item));
            const std::optional<int> code = InputNames::KeyFromName(item.get<std::string>());
            if (!code) {
                Fail(key, "\"" + item.get<std::string>() + "\" is not a key name (SDL's names: \"Left\", \"A\")");
            }
            keys.push_back(*code);
        }
        return keys;
    }

    // Takes numbers only; the names dpup to dpright that InputNames knows are not read here.
    std::vector<int> PadButtons(const Json& value, const std::string& key) const {
        if (!value.is_array()) Fail(key, "expected an array of gamepad buttons, got " + DescribeJson(value));
        std::vector<int> buttons;
        for (const Json& item : value) {
            if (!item.is_number_integer() || item.get<int>() < 0 || item.get<int>() >= kPadButtonCount) {
                Fail(key, "expected gamepad buttons 0 to 13, got " + DescribeJson(item));
            }
            buttons.push_back(item.get<int>());
        }
        return buttons;
    }

    // The test is a plain function pointer, so only lambdas without captures fit. It sees the
    // value as the float that is stored: 0.99999999 rounds to 1 and is refused as a dead zone,
    // which must be below 1.
    float Number(const Json& value, const std::string& key, bool (*fits)(float), const std::string& expected) const {
        if (!value.is_number() || !fits(value.get<float>())) {
            Fail(key, "expected " + expected + ", got " + DescribeJson(value));
        }
        return value.get<float>();
    }

    // The check for finite values refuses a number such as 1e300, which becomes infinity as a
    // float and would pass v > 0.
    float Rate(const Json& value, const std::string& key) const {
        return Number(
            value, key, [](float v) { return std::isfinite(v) && v > 0.0f; }, "units per second above 0");
    }

    bool Bool(const Json& value, const std::string& key) const { return json_.AsBool(value, "", key); }

    // Starts from a default AxisBinding and overwrites just the settings present, so an empty
    // object is a valid axis with nothing but its name set.
    AxisBinding Axis(const std::string& name, const Json& value, const std::string& path) const {
        ExpectObject(value, path);
        AxisBinding axis;
        axis.name = name;
        for (const auto& [key, item] : value.items()) {
            const std::string at = path + "." + key;
            if (key == "negative") {
                axis.negativeKeys = Keys(item, at);
            } else if (key == "positive") {
                axis.positiveKeys = Keys(item, at);
            } else if (key == "padAxis") {
                // A value that is not a string becomes an empty optional without a call to get, so
                // it meets the same error as an unknown name.
                const std::optional<PadAxis> padAxis =
                    item.is_string() ? InputNames::PadAxisFromName(item.get<std::string>()) : std::nullopt;
                if (!padAxis) {
                    Fail(at, "expected \"leftx\", \"lefty\", \"rightx\" or \"righty\", got " + DescribeJson(item));
                }
                axis.padAxis = padAxis;
            } else if (key == "dpad") {
                // Comparing JSON with text is simply false for other types, so a number or null
                // also ends in the error below.
                if (item == "horizontal") {
                    axis.dpad = DpadDirection::Horizontal;
                } else if (item == "vertical") {
                    axis.dpad = DpadDirection::Vertical;
                } else {
                    Fail(at, "expected \"horizontal\" or \"vertical\", got " + DescribeJson(item));
                }
            } else if (key == "deadZone") {
                const auto fraction = [](float v) { return v >= 0.0f && v < 1.0f; };
                axis.deadZone = Number(item, at, fraction, "a number from 0 to below 1");
            } else if (key == "sensitivity") {
                axis.sensitivity = Rate(item, at);
            } else if (key == "gravity") {
                axis.gravity = Rate(item, at);
            } else if (key == "snap") {
                axis.snap = Bool(item, at);
            } else {
                Fail(at,
                     "unknown axis setting (negative, positive, padAxis, dpad, deadZone, sensitivity, gravity, "
                     "snap)");
            }
        }
        return axis;
    }

    // Works as Axis does: a button may list keys, gamepad buttons, both or neither.
    ButtonBinding Button(const std::string& name, const Json& value, const std::string& path) const {
        ExpectObject(value, path);
        ButtonBinding button;
        button.name = name;
        for (const auto& [key, item] : value.items()) {
            const std::string at = path + "." + key;
            if (key == "keys") {
                button.keys = Keys(item, at);
            } else if (key == "pad") {
                button.padButtons = PadButtons(item, at);
            } else {
                Fail(at, "unknown button setting (keys, pad)");
            }
        }
        return button;
    }

private:
    JsonReader json_;
};

}  // namespace

InputSettings InputSettings::Parse(const nlohmann::json& section, const std::string& file) {
    const SectionReader reader(file);
    reader.ExpectObject(section, "input");
    InputSettings settings;
    for (const auto& [key, value] : section.items()) {
        const std::string path = "input." + key;
        if (key == "axes") {
            reader.ExpectObject(value, path);
            // nlohmann::json keeps an object's members sorted by name, so the bindings are added
            // in name order, not in the order of the file.
            for (const auto& [name, axis] : value.items()) {
                settings.axes.push_back(reader.Axis(name, axis, path + "." + name));
            }
        } else if (key == "buttons") {
            reader.ExpectObject(value, path);
            for (const auto& [name, button] : value.items()) {
                settings.buttons.push_back(reader.Button(name, button, path + "." + name));
            }
        } else {
            reader.Fail(path, "unknown input setting (axes, buttons)");
        }
    }
    return settings;
}

}  // namespace leapling
