/*
 * Turns names into files and keeps the prefabs and tilesets read from them. Prefabs are cached by
 * file, with a second map from name to prefab on top; its raw pointers point into the first, so it
 * is emptied whenever the scene folder changes or entries move aside or back. A prefab enters the
 * cache only after a trial build has succeeded. For live reload, SetAside comes first, then either
 * RestoreSetAside or DropSetAside.
 */
#include "engine/content/ContentLibrary.h"

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Prefab.h"
#include "engine/content/TiledMapLoader.h"
#include "engine/core/Engine.h"

namespace leapling {
namespace {

// Content names come from content files (a map object's class, an animator's name); they may name a
// sub-folder but never leave the folders they are searched in.
bool IsPlainContentName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find('\\') != std::string_view::npos) {
        return false;
    }
    // Goes through the parts between slashes: "enemies/Walker" passes as "enemies" and "Walker",
    // while "a//b" fails on its empty part and "../x" on "..".
    size_t start = 0;
    while (start <= name.size()) {
        const size_t slash = name.find('/', start);
        const std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace

ContentLibrary::ContentLibrary(Engine& engine, std::filesystem::path assetsRoot)
    : engine_(engine), assetsRoot_(std::move(assetsRoot)) {}

// Defined here because the header only declares Prefab, and unique_ptr needs the full type to
// delete one.
ContentLibrary::~ContentLibrary() = default;

std::filesystem::path ContentLibrary::ResolveScenePath(std::string_view sceneOrPath) const {
    std::filesystem::path given(sceneOrPath);
    // A path to a map file is returned as given, without the name check below.
    if (given.extension() == ".tmj") return given;
    if (!IsPlainContentName(sceneOrPath)) {
        throw ContentError("scene name '" + std::string(sceneOrPath) + "' is neither a scene name nor a .tmj file");
    }
    const std::string fileName = std::string(sceneOrPath) + ".tmj";
    // With an error code, a failed look-up counts as no file instead of throwing.
    std::error_code error;
    if (!sceneFolder_.empty() && std::filesystem::is_regular_file(sceneFolder_ / fileName, error)) {
        return sceneFolder_ / fileName;
    }
    // Not checked for existence; HasScene does that.
    return assetsRoot_ / "scenes" / fileName;
}

bool ContentLibrary::HasScene(std::string_view sceneOrPath) const {
    // ResolveScenePath would throw for such a name; here the answer is just no.
    if (std::filesystem::path(sceneOrPath).extension() != ".tmj" && !IsPlainContentName(sceneOrPath)) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(ResolveScenePath(sceneOrPath), error);
}

std::string ContentLibrary::SceneNameOf(const std::filesystem::path& mapFile) { return mapFile.stem().string(); }

void ContentLibrary::SetSceneFolder(std::filesystem::path folder) {
    sceneFolder_ = std::move(folder);
    // The same name may mean another file in the new folder. The prefabs themselves stay cached by
    // file.
    prefabsByName_.clear();
}

std::filesystem::path ContentLibrary::FindContentFile(std::string_view name, const std::string& folder,
                                                      const std::string& kind) const {
    if (!IsPlainContentName(name)) {
        throw ContentError(kind + " name '" + std::string(name) + "' must be a plain name such as \"Coin\"");
    }
    const std::string fileName = std::string(name) + ".json";
    std::error_code error;
    if (!sceneFolder_.empty() && std::filesystem::is_regular_file(sceneFolder_ / fileName, error)) {
        return sceneFolder_ / fileName;
    }
    std::filesystem::path shared = assetsRoot_ / folder / fileName;
    if (std::filesystem::is_regular_file(shared, error)) return shared;
    std::string where = shared.generic_string();
    if (!sceneFolder_.empty()) where = (sceneFolder_ / fileName).generic_string() + " or " + where;
    throw ContentError("unknown " + kind + " '" + std::string(name) + "': no file " + where);
}

const Prefab& ContentLibrary::GetPrefab(std::string_view name) {
    if (const auto known = prefabsByName_.find(name); known != prefabsByName_.end()) return *known->second;
    const std::filesystem::path file = FindContentFile(name, "prefabs", "prefab");
    // Reached when the names were cleared but the file is still cached: only the name is entered
    // again.
    if (const auto cached = prefabs_.find(file); cached != prefabs_.end()) {
        prefabsByName_.emplace(std::string(name), cached->second.get());
        return *cached->second;
    }
    // A file in this set has its trial build still running further up the call stack, so asking
    // for it again would never end.
    if (prefabsBeingChecked_.contains(file)) {
        throw ContentError(file.generic_string(), "", "", "the prefab contains itself");
    }
    auto prefab = std::make_unique<Prefab>(std::string(name), file, ReadJsonFile(file));

    // Build it once without ever activating it: every key, field, value and reference gets checked now.
    prefabsBeingChecked_.insert(file);
    ObjectBuilder trial(engine_);
    try {
        trial.AddPrefab(*prefab, nullptr);
        trial.ApplyValues();
    } catch (...) {
        // Without this, the next try at a prefab that failed would wrongly report that it contains
        // itself.
        prefabsBeingChecked_.erase(file);
        trial.Abandon();
        throw;
    }
    prefabsBeingChecked_.erase(file);
    trial.Abandon();

    // The map owns the prefab through a pointer, so its address stays the same when the entry is
    // moved aside and back.
    const Prefab& loaded = *prefabs_.emplace(file, std::move(prefab)).first->second;
    prefabsByName_.emplace(std::string(name), &loaded);
    return loaded;
}

std::shared_ptr<const Tileset> ContentLibrary::GetTileset(const std::filesystem::path& file) {
    // Different spellings of a path share one entry: "maps/../tiles/a.json" becomes
    // "tiles/a.json". This works on the text alone and does not follow links.
    const std::filesystem::path key = file.lexically_normal();
    if (const auto cached = tilesets_.find(key); cached != tilesets_.end()) return cached->second;
    auto tileset = TiledMapLoader::ReadTilesetFile(key);
    tilesets_.emplace(key, tileset);
    return tileset;
}

std::vector<std::filesystem::path> ContentLibrary::LoadedFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& [file, prefab] : prefabs_) files.push_back(file);
    for (const auto& [file, tileset] : tilesets_) files.push_back(file);
    return files;
}

// The paths must be spelled as LoadedFiles gives them, since they are looked up as cache keys;
// others are passed over.
void ContentLibrary::SetAside(const std::set<std::filesystem::path>& files) {
    prefabsAside_.Take(prefabs_, files);
    tilesetsAside_.Take(tilesets_, files);
    prefabsByName_.clear();
}

void ContentLibrary::RestoreSetAside() {
    prefabsAside_.Restore(prefabs_);
    tilesetsAside_.Restore(tilesets_);
    // Restoring destroys prefabs read anew from the same files, and names may still point at
    // those.
    prefabsByName_.clear();
}

// Ends the life of the old prefabs, so references to them must be gone by now; an old tileset
// lives on while someone shares it.
void ContentLibrary::DropSetAside() {
    prefabsAside_.Drop();
    tilesetsAside_.Drop();
}

}  // namespace leapling
