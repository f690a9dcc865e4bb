/*
 * Polls the files behind the running scene and loads the scene again when one of them changes.
 * Update() feeds real time to Poll(), which hands the changed files to Reload(). That tries the
 * scene with the old content set aside, then either restores that content or captures the tagged
 * object, loads the scene and puts the object's motion back. error_ and problems_ carry the
 * outcome between polls, and scene_ tells whether they still belong to the active scene.
 */
#include "engine/content/LiveReload.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"

namespace leapling {
namespace {

// Goes depth first and tests an object before its children, so the first match in hierarchy order
// is returned; null when the whole subtree has none.
SceneObject* FindTagged(const Transform& transform, const std::string& tag) {
    if (transform.Owner().CompareTag(tag)) return &transform.Owner();
    for (const Transform* child : transform.Children()) {
        if (SceneObject* found = FindTagged(*child, tag)) return found;
    }
    return nullptr;
}

}  // namespace

LiveReload::LiveReload(Engine& engine, std::string keepTag, SceneCheck check)
    : engine_(engine), keepTag_(std::move(keepTag)), check_(std::move(check)) {
    watcher_.Watch(WatchedFiles());
}

std::vector<std::filesystem::path> LiveReload::WatchedFiles() const {
    std::vector<std::filesystem::path> files = engine_.GetContent().LoadedFiles();
    const std::vector<std::filesystem::path> animators = engine_.GetAnimation().LoadedFiles();
    files.insert(files.end(), animators.begin(), animators.end());
    const std::filesystem::path& scene = engine_.GetScenes().ActiveScenePath();
    if (!scene.empty()) files.push_back(scene);
    return files;
}

void LiveReload::Update(double realDeltaSeconds) {
    sincePoll_ += realDeltaSeconds;
    if (sincePoll_ < kPollSeconds) return;
    // Set to zero, not reduced by the interval: a frame of 0.7 seconds gives one poll, not three.
    sincePoll_ = 0.0;
    Poll();
}

bool LiveReload::Poll() {
    // The game moved to another scene: an error about the old one no longer applies.
    if (engine_.GetScenes().ActiveScenePath() != scene_) {
        scene_ = engine_.GetScenes().ActiveScenePath();
        error_.clear();
        CheckScene();
    }
    const std::set<std::filesystem::path> changed = watcher_.Changed();
    const bool reload = !changed.empty() && !scene_.empty();
    if (reload) Reload(changed);
    // Content read since (a new prefab the edit placed, a bullet fired) is watched from now on.
    watcher_.Watch(WatchedFiles());
    return reload && error_.empty();
}

void LiveReload::Reload(const std::set<std::filesystem::path>& changed) {
    ContentLibrary& content = engine_.GetContent();
    AnimationSystem& animation = engine_.GetAnimation();
    // The old versions are set aside, not dropped, so that a failed check can bring both libraries
    // back to them together.
    content.SetAside(changed);
    animation.SetAside(changed);
    try {
        engine_.GetScenes().CheckScene(scene_);
    } catch (const std::exception& error) {
        content.RestoreSetAside();
        animation.RestoreSetAside();
        Fail(std::string("the edit does not load, the running scene is kept: ") + error.what());
        return;
    }
    // Must come before LoadNow(), which replaces the object. Kept holds plain values, nothing that
    // points into the old scene.
    const Kept kept = Capture();
    content.DropSetAside();
    animation.DropSetAside();
    try {
        engine_.GetScenes().LoadNow(scene_.string());
    } catch (const std::exception& error) {
        // Checked a moment ago, so only a file changing again in between gets here; the next save loads.
        Fail(std::string("the scene could not be loaded again: ") + error.what());
        return;
    }
    // Done before CheckScene(), so the check sees the object at the place where play goes on.
    PutBack(kept);
    error_.clear();
    engine_.Log("live reload: " + ContentLibrary::SceneNameOf(scene_) + " reloaded");
    CheckScene();
}

void LiveReload::CheckScene() {
    problems_.clear();
    if (!check_ || scene_.empty()) return;
    const std::vector<std::string> lines = check_(engine_);
    if (lines.empty()) return;
    problems_ = ContentLibrary::SceneNameOf(scene_) + ": " + std::to_string(lines.size()) +
        (lines.size() == 1 ? " problem: " : " problems: ");
    // Lines "a" and "b" for a scene named "cave" give "cave: 2 problems: a; b".
    for (size_t i = 0; i < lines.size(); ++i) problems_ += (i == 0 ? "" : "; ") + lines[i];
    engine_.Log("live reload: " + problems_);
}

void LiveReload::Fail(const std::string& what) {
    error_ = "live reload: " + what;
    engine_.Log(error_);
}

// Searches the world on each call instead of storing the object, since a reload puts a different
// one behind the tag.
SceneObject* LiveReload::FindKept() const {
    if (keepTag_.empty()) return nullptr;
    for (SceneObject* root : engine_.GetWorld().RootObjects()) {
        if (SceneObject* found = FindTagged(root->GetTransform(), keepTag_)) return found;
    }
    return nullptr;
}

LiveReload::Kept LiveReload::Capture() const {
    Kept kept;
    const SceneObject* object = FindKept();
    if (object == nullptr) return kept;
    kept.found = true;
    kept.position = object->GetTransform().Position();
    if (const Rigidbody2D* body = object->GetComponent<Rigidbody2D>()) kept.velocity = body->Velocity();
    return kept;
}

void LiveReload::PutBack(const Kept& kept) const {
    if (!kept.found) return;
    SceneObject* object = FindKept();
    if (object == nullptr) return;
    // A position of (3, 4, 1) goes whole to the transform, while the body takes only (3, 4).
    object->GetTransform().SetPosition(kept.position);
    if (Rigidbody2D* body = object->GetComponent<Rigidbody2D>()) {
        body->SetPosition({kept.position.x, kept.position.y});
        body->SetVelocity(kept.velocity);
    }
}

}  // namespace leapling
