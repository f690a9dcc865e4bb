/*
 * Replaces the running scene in two phases: the bootstrap prefabs and the map's objects are first
 * gathered in an ObjectBuilder, then built together. LoadNow and CheckScene share the gathering
 * step and differ in how they end it, with Build or with Abandon. A requested load waits in
 * pending_ until ApplyPendingLoad hands it to LoadNow.
 */
#include "engine/content/SceneManager.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/TiledMapLoader.h"
#include "engine/core/Engine.h"

namespace leapling {

void SceneManager::LoadNow(const std::string& sceneOrPath) {
    ContentLibrary& content = engine_.GetContent();
    // Resolved before the unload, so if this throws the running scene is still in place. A failure
    // in AddScene comes after the old scene is gone and the new name and path are set.
    const std::filesystem::path file = content.ResolveScenePath(sceneOrPath);
    engine_.GetWorld().UnloadScene();
    activePath_ = file;
    activeName_ = ContentLibrary::SceneNameOf(file);
    content.SetSceneFolder(file.parent_path());
    engine_.GetEvents().Record({engine_.GetTime().FrameCount(), "scene", activeName_, {}, {}});

    ObjectBuilder builder(engine_);
    AddScene(builder, file);
    builder.Build();
}

void SceneManager::CheckScene(const std::filesystem::path& file) {
    ObjectBuilder builder(engine_);
    AddScene(builder, file);
    builder.Abandon();
}

void SceneManager::AddScene(ObjectBuilder& builder, const std::filesystem::path& file) {
    TiledMapLoader map(engine_, builder);
    try {
        const std::vector<std::string>& bootstrap = engine_.GetProject().bootstrapPrefabs;
        for (size_t i = 0; i < bootstrap.size(); ++i) {
            builder.AddPrefab(BootstrapPrefab(bootstrap[i], i), nullptr);
        }
        map.Load(file);
        builder.ApplyValues();
    } catch (...) {
        builder.Abandon();
        throw;
    }
}

const Prefab& SceneManager::BootstrapPrefab(const std::string& name, size_t index) {
    try {
        return engine_.GetContent().GetPrefab(name);
    } catch (const ContentError& error) {
        // A prefab that is there but broken names its own file; a name that finds none is project.json's.
        if (!error.File().empty()) throw;
        const std::filesystem::path project = engine_.GetContent().AssetsRoot() / "project.json";
        throw ContentError(project.generic_string(), "", "bootstrapPrefabs[" + std::to_string(index) + "]",
                           error.what());
    }
}

void SceneManager::ApplyPendingLoad() {
    if (!pending_) return;
    // Taken out and cleared before loading, as a moved-from optional still holds a value: if
    // LoadNow throws, the same request is not tried again.
    const std::string next = std::move(*pending_);
    pending_.reset();
    LoadNow(next);
}

}  // namespace leapling
