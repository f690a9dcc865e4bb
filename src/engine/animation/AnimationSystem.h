#pragma once

#include "engine/content/CacheSetAside.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace leapling {

class Animator;
class AnimatorController;
class Engine;

// Advances every live animator once a frame, after the routines and before the late frame updates, and keeps
// the animator files loaded so far.
class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Advance();

    // NAME.json in the active scene's folder, else in assets/animators. Throws ContentError.
    std::shared_ptr<const AnimatorController> GetController(const std::string& name);

    // Live reload, as ContentLibrary's: the animator files read so far, and setting their content aside.
    std::vector<std::filesystem::path> LoadedFiles() const;
    void SetAside(const std::set<std::filesystem::path>& files) { controllersAside_.Take(controllers_, files); }
    void RestoreSetAside() { controllersAside_.Restore(controllers_); }
    void DropSetAside() { controllersAside_.Drop(); }

private:
    using ControllerCache = std::map<std::filesystem::path, std::shared_ptr<const AnimatorController>>;

    Engine& engine_;
    // In the order they were listed. An entry stands while its animator lives and still carries its number, so
    // listing and unlisting take the same time however many animators a scene has (a map of coins has thousands).
    struct Entry {
        Ref<Animator> animator;
        uint64_t listing = 0;
    };
    bool Stands(const Entry& entry) const;

    std::vector<Entry> animators_;
    uint64_t lastListing_ = 0;
    std::vector<Animator*> playing_;  // this frame's pass, kept to save allocating it every frame
    ControllerCache controllers_;
    CacheSetAside<ControllerCache> controllersAside_;
};

}  // namespace leapling
