/*
 * Reads the project's settings from JSON and answers questions about layers and tags. Load() goes
 * through the top-level keys, refuses unknown ones and leaves the defaults for those absent, but
 * holds the layer collisions back until the layer names are in place. Collisions are kept as one
 * 32-bit mask per layer, where a set bit means that the pair is ignored. The backend settings can
 * be overlaid afterwards from a file of their own, with the same reader and the same checks.
 */
#include "engine/content/ProjectSettings.h"

#include "engine/content/JsonFile.h"
#include "engine/content/JsonReader.h"

#include <algorithm>

namespace leapling {
namespace {

using Json = nlohmann::json;

// Tiled pixels per world unit: every tile and picture is sized by it.
constexpr double kMaxPixelsPerUnit = 4096.0;
// The interface's reference screen: every canvas and text is scaled by screen / reference.
constexpr double kMaxReference = 16384.0;

// "layerCollisions": {"ignore": [["Player", "Water"], ...]}, read once the layer names are known.
void ReadLayerCollisions(const Json& value, const JsonReader& reader, ProjectSettings& settings) {
    // LayerIndex() is asked for each name, so settings.layers must be filled before this runs. The
    // code after each Fail() relies on it not returning: an index of -1 would otherwise reach
    // SetLayersCollide().
    const std::string key = "layerCollisions";
    if (!value.is_object()) reader.Fail("", key, "expected an object with an \"ignore\" list");
    for (const auto& [name, pairs] : value.items()) {
        if (name != "ignore") reader.Fail("", key, "unknown key \"" + name + "\" (only \"ignore\" is read)");
        if (!pairs.is_array()) reader.Fail("", key, "\"ignore\" expects a list of [layer, layer] pairs");
        for (const Json& pair : pairs) {
            if (!pair.is_array() || pair.size() != 2) reader.Fail("", key, "each ignored pair is [layer, layer]");
            int indices[2] = {};
            for (int i = 0; i < 2; ++i) {
                const std::string layer = reader.AsString(pair[static_cast<size_t>(i)], "", key);
                indices[i] = settings.LayerIndex(layer);
                if (indices[i] < 0) reader.Fail("", key, "unknown layer \"" + layer + "\"");
            }
            settings.SetLayersCollide(indices[0], indices[1], false);
        }
    }
}

// "backend": {"endpoint": "https://…", "serverKey": "…", "timeoutSeconds": 10}, every key optional; the keys
// given replace those of `backend`. `field` is where the object sits ("backend" in project.json, "" for a file
// of its own).
BackendSettings ReadBackend(const Json& value, const JsonReader& reader, const std::string& field,
                            BackendSettings backend) {
    // Gives errors the full key: "backend.timeoutSeconds" inside the project file, plain
    // "timeoutSeconds" in a separate one.
    const std::string prefix = field.empty() ? "" : field + ".";
    reader.ExpectObject(value, "", field);
    reader.RequireKeys(value, field, {"endpoint", "serverKey", "timeoutSeconds"});
    // `backend` is a copy that starts with the caller's values, so a key that is absent keeps the
    // earlier value.
    if (value.contains("endpoint")) backend.endpoint = reader.AsString(value["endpoint"], "", prefix + "endpoint");
    if (value.contains("serverKey")) backend.serverKey = reader.AsString(value["serverKey"], "", prefix + "serverKey");
    if (value.contains("timeoutSeconds")) {
        backend.timeoutSeconds = reader.AsNumber(value["timeoutSeconds"], "", prefix + "timeoutSeconds");
        // A sign-in that waits longer than this has long been given up by the player.
        constexpr double kLongestTimeoutSeconds = 3600.0;
        // Written as "not in range" so that a NaN, which fails every comparison, is refused too.
        // 3600 passes, 0 does not.
        if (!(backend.timeoutSeconds > 0.0 && backend.timeoutSeconds <= kLongestTimeoutSeconds)) {
            reader.Fail("", prefix + "timeoutSeconds", "must be greater than 0 and at most 3600 (seconds)");
        }
    }
    return backend;
}

}  // namespace

// Returns the first match, or -1. Unused slots hold empty names, so an empty name would otherwise
// find the first of them: with only "Default" and "Player" set, "Player" gives 1 and "" gives -1,
// not 2.
int ProjectSettings::LayerIndex(std::string_view layerName) const {
    auto it = std::find(layers.begin(), layers.end(), layerName);
    return it == layers.end() || layerName.empty() ? -1 : static_cast<int>(it - layers.begin());
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Reads only layerA's mask, which is enough because SetLayersCollide() writes both sides. at()
// throws for a layerA out of range, but layerB must be 0 to 31, since a larger or negative shift
// is undefined.
bool ProjectSettings::LayersCollide(int layerA, int layerB) const {
    return (ignoredLayerCollisions.at(static_cast<size_t>(layerA)) & (1u << layerB)) == 0;
}

void ProjectSettings::SetLayersCollide(int layerA, int layerB, bool collide) {
    // Sets or clears one bit and leaves the other pairs alone. Ignoring layers 1 and 4 adds bit 4
    // (16) to the mask of layer 1 and bit 1 (2) to the mask of layer 4.
    auto set = [collide](uint32_t& bits, int layer) { bits = collide ? bits & ~(1u << layer) : bits | (1u << layer); };
    set(ignoredLayerCollisions.at(static_cast<size_t>(layerA)), layerB);
    set(ignoredLayerCollisions.at(static_cast<size_t>(layerB)), layerA);
}

// Returns a merged copy and leaves this object as it was. A file with only {"timeoutSeconds": 5}
// changes the timeout and keeps the endpoint and key.
BackendSettings BackendSettings::WithOverride(const std::filesystem::path& file) const {
    const JsonReader reader(file.generic_string());
    return ReadBackend(ReadJsonFile(file), reader, "", *this);
}

ProjectSettings ProjectSettings::Load(const std::filesystem::path& path) {
    const std::string file = path.generic_string();
    const Json root = ReadJsonFile(path);
    const JsonReader reader(file);
    if (!root.is_object()) reader.Fail("", "expected a JSON object at the top");

    ProjectSettings settings;
    // Points into `root`, which lives until the end of this function. The wait is needed because
    // the JSON library goes through keys in sorted order, and "layerCollisions" sorts before
    // "layers".
    const Json* layerCollisions = nullptr;
    for (const auto& [key, value] : root.items()) {
        if (key == "name") {
            settings.name = reader.AsString(value, "", key);
        } else if (key == "startScene") {
            settings.startScene = reader.AsString(value, "", key);
        } else if (key == "pixelsPerUnit") {
            settings.pixelsPerUnit = static_cast<float>(reader.AsNumber(value, "", key, 1.0, kMaxPixelsPerUnit));
        } else if (key == "referenceResolution") {
            if (!value.is_array() || value.size() != 2) reader.Fail("", key, "expected [width, height]");
            // The cast drops a fraction: 1920.5 becomes 1920.
            settings.referenceWidth = static_cast<int>(reader.AsNumber(value[0], "", key, 16.0, kMaxReference));
            settings.referenceHeight = static_cast<int>(reader.AsNumber(value[1], "", key, 16.0, kMaxReference));
        } else if (key == "layers") {
            const std::vector<std::string> names = reader.AsStrings(value, "", key);
            // The upper limit also keeps the copy below within the fixed number of slots.
            if (names.empty() || names.size() > kLayerCount) reader.Fail("", key, "expected 1 to 32 layer names");
            // Emptied first, so that a short list leaves no default names in the slots behind it.
            settings.layers = {};
            std::copy(names.begin(), names.end(), settings.layers.begin());
        } else if (key == "tags") {
            settings.tags = reader.AsStrings(value, "", key);
            // Added in front when the list lacks it: ["Player"] becomes ["Untagged", "Player"]. A
            // list that has it keeps its own order.
            if (!settings.HasTag("Untagged")) settings.tags.insert(settings.tags.begin(), "Untagged");
        } else if (key == "bootstrapPrefabs") {
            settings.bootstrapPrefabs = reader.AsStrings(value, "", key);
        } else if (key == "qualityPresets") {
            if (!value.is_array() || value.empty()) reader.Fail("", key, "expected a non-empty array of presets");
            for (const Json& preset : value) {
                if (!preset.is_object() || !preset.contains("name") || !preset.contains("lightMapScale")) {
                    reader.Fail("", key, "each preset needs \"name\" and \"lightMapScale\"");
                }
                QualityPreset quality{reader.AsString(preset["name"], "", key),
                                      static_cast<float>(reader.AsNumber(preset["lightMapScale"], "",
                                                                         key + ".lightMapScale", 0.01, 1.0))};
                if (preset.contains("renderScale")) {
                    quality.renderScale = static_cast<float>(reader.AsNumber(preset["renderScale"], "", key));
                    // Tested after the cast to float, so a number too small for a float, such as
                    // 1e-60, has become 0 and is refused.
                    if (!(quality.renderScale > 0.0f && quality.renderScale <= 1.0f)) {
                        reader.Fail("", key, "a preset's \"renderScale\" is more than 0 and at most 1");
                    }
                }
                settings.qualityPresets.push_back(quality);
            }
        } else if (key == "layerCollisions") {
            layerCollisions = &value;
        } else if (key == "input") {
            settings.input = InputSettings::Parse(value, file);
        } else if (key == "backend") {
            // The settings so far go in as the starting values, so a partial object keeps the
            // defaults for the rest.
            settings.backend = ReadBackend(value, reader, key, settings.backend);
        } else {
            reader.Fail("", key, "unknown setting");
        }
    }
    if (layerCollisions != nullptr) ReadLayerCollisions(*layerCollisions, reader, settings);
    return settings;
}

}  // namespace leapling
