#pragma once

#include "engine/content/CacheSetAside.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace leapling {

class Engine;
class Prefab;
struct Tileset;

// Finds and caches content files under the assets folder. Prefab names resolve in the active scene's own folder
// first, then in assets/prefabs, so a test scene can bring its own prefabs.
class ContentLibrary {
public:
    ContentLibrary(Engine& engine, std::filesystem::path assetsRoot);
    ~ContentLibrary();

    const std::filesystem::path& AssetsRoot() const { return assetsRoot_; }
    // "Level1" names Level1.tmj in the active scene's folder when there is one, else assets/scenes/Level1.tmj
    // (so a scene loaded from elsewhere reloads itself and reaches its neighbours by name); anything ending in
    // .tmj is a path to a map file.
    std::filesystem::path ResolveScenePath(std::string_view sceneOrPath) const;
    // Whether a scene of that name or path has a file to load.
    bool HasScene(std::string_view sceneOrPath) const;
    // The scene name of a map file: its file name without the extension.
    static std::string SceneNameOf(const std::filesystem::path& mapFile);
    void SetSceneFolder(std::filesystem::path folder);

    // The content file NAME.json for a name from content ("Coin", "enemies/Walker"): in the active scene's own
    // folder, else in assets/<folder>. Names never leave those folders. Throws ContentError, calling the
    // thing a `kind` ("prefab").
    std::filesystem::path FindContentFile(std::string_view name, const std::string& folder,
                                          const std::string& kind) const;

    // The prefab called `name` ("Coin", "enemies/Walker"). Each prefab is checked by building it once, unseen,
    // when first loaded, so a broken prefab is reported at load time. Throws ContentError.
    const Prefab& GetPrefab(std::string_view name);
    // A tileset file (JSON), cached by path.
    std::shared_ptr<const Tileset> GetTileset(const std::filesystem::path& file);

    // Live reload: the files the cached prefabs and tilesets were read from.
    std::vector<std::filesystem::path> LoadedFiles() const;
    // Live reload: what was read from `files` is set aside, so it is read anew when next asked for;
    // RestoreSetAside() puts it back (the new files did not load), DropSetAside() lets it go.
    void SetAside(const std::set<std::filesystem::path>& files);
    void RestoreSetAside();
    void DropSetAside();

private:
    using PrefabCache = std::map<std::filesystem::path, std::unique_ptr<Prefab>>;
    using TilesetCache = std::map<std::filesystem::path, std::shared_ptr<const Tileset>>;

    Engine& engine_;
    std::filesystem::path assetsRoot_;
    std::filesystem::path sceneFolder_;
    PrefabCache prefabs_;
    // Prefabs by the name the active scene uses, so repeated objects skip the file look-up.
    std::map<std::string, const Prefab*, std::less<>> prefabsByName_;
    std::set<std::filesystem::path> prefabsBeingChecked_;
    TilesetCache tilesets_;
    CacheSetAside<PrefabCache> prefabsAside_;
    CacheSetAside<TilesetCache> tilesetsAside_;
};

}  // namespace leapling
