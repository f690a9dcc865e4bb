#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace leapling {

class Engine;
class ObjectBuilder;
class Prefab;

// Which scene is loaded, and loading the next one. A load asked for during a frame takes effect after that
// frame, so until then the active scene is still the old one. A load replaces every object not kept across
// loads with the project's bootstrap prefabs and the new map's objects.
class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    const std::string& ActiveSceneName() const { return activeName_; }
    const std::filesystem::path& ActiveScenePath() const { return activePath_; }

    // A scene name ("Map") or the path of a .tmj file; the last request of a frame wins.
    void LoadScene(std::string sceneOrPath) { pending_ = std::move(sceneOrPath); }
    bool HasPendingLoad() const { return pending_.has_value(); }

    // Loads at once; for the first scene and for the end of a frame. Throws ContentError.
    void LoadNow(const std::string& sceneOrPath);
    void ApplyPendingLoad();
    // Reads a map file and builds its scene unseen, then throws it away, leaving the running scene as it is: a map
    // that passes loads. Throws ContentError.
    void CheckScene(const std::filesystem::path& file);

private:
    // The project's bootstrap prefabs and the map's objects, made unbuilt; abandons them when one fails.
    void AddScene(ObjectBuilder& builder, const std::filesystem::path& file);
    // The project's bootstrap prefab number `index`; a name that finds no prefab is an error of project.json.
    const Prefab& BootstrapPrefab(const std::string& name, size_t index);

    Engine& engine_;
    std::string activeName_;
    std::filesystem::path activePath_;
    std::optional<std::string> pending_;
};

}  // namespace leapling
