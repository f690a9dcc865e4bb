/*
 * Swaps the running scene for another, or builds one only to see whether it can be built. Both
 * paths use AddScene to fill an ObjectBuilder up to written values; LoadNow then activates the
 * batch with Build, while CheckScene drops it with Abandon, so its components are never activated.
 */
#include "engine/content/SceneManager.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/TiledMapLoader.h"
#include "engine/core/Engine.h"

namespace leapling {

void SceneManager::LoadNow(const std::string& sceneOrPath) {
    ContentLibrary& content = engine_.GetContent();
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
        for (const std::string& name : engine_.GetProject().bootstrapPrefabs) {
            builder.AddPrefab(engine_.GetContent().GetPrefab(name), nullptr);
        }
        map.Load(file);
        // Runs once the prefabs and the map have queued everything, so a reference can reach an
        // object added later.
        builder.ApplyValues();
    } catch (...) {
        builder.Abandon();
        throw;
    }
}

void SceneManager::ApplyPendingLoad() {
    if (!pending_) return;
    const std::string next = std::move(*pending_);
    // Cleared before loading, so a request made while the new scene is built stays pending for the
    // next call, and a load that throws is not repeated.
    pending_.reset();
    LoadNow(next);
}

}  // namespace leapling
