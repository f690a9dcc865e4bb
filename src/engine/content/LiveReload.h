#pragma once

#include "engine/content/FileWatcher.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace leapling {

class Engine;
class SceneObject;

// Reloads the running scene when a designer saves one of its files: the map, the tilesets, prefabs and animators
// read so far. The changed files are read and the new scene built unseen first; only when that works is the
// running scene replaced. An edit that does not load leaves the scene running and its error in Error() and the log
// until the next save. Called between frames, so a reload takes the place of a scene load at the end of a frame.
class LiveReload {
public:
    // The game's look at a loaded scene: what a designer should hear of, one line each.
    using SceneCheck = std::function<std::vector<std::string>(Engine&)>;

    // The object tagged `keepTag` (none when empty) keeps its position and velocity across a reload. `check` (none
    // when empty) runs on each scene the game shows and after each reload.
    LiveReload(Engine& engine, std::string keepTag, SceneCheck check = {});

    // Polls the files every kPollSeconds of real time, so a save shows within half a second.
    void Update(double realDeltaSeconds);
    // Looks at the files now and reloads when one changed; true when the scene was reloaded.
    bool Poll();

    // Why the last edit did not load, as a line for the screen; empty once the scene loads again.
    const std::string& Error() const { return error_; }
    // What the check found in the scene as it runs, as a line for the screen; empty when it found nothing.
    const std::string& Problems() const { return problems_; }
    // The line the window shows: the error, else the problems.
    const std::string& Notice() const { return error_.empty() ? problems_ : error_; }
    std::vector<std::filesystem::path> WatchedFiles() const;

    static constexpr double kPollSeconds = 0.2;

private:
    struct Kept {
        bool found = false;
        Vector3 position;
        Vector2 velocity;
    };
    void Reload(const std::set<std::filesystem::path>& changed);
    void Fail(const std::string& what);
    void CheckScene();
    SceneObject* FindKept() const;
    Kept Capture() const;
    void PutBack(const Kept& kept) const;

    Engine& engine_;
    std::string keepTag_;
    FileWatcher watcher_;
    std::filesystem::path scene_;
    double sincePoll_ = 0.0;
    std::string error_;
    SceneCheck check_;
    std::string problems_;
};

}  // namespace leapling
