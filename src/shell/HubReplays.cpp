// Best runs: every story-mode visit of a level is recorded from the level's first load, through the death
// reloads, to the goal; a finish with a new best time keeps the recording beside the saved state. Watching it
// plays the recorded input in the real game, the saved state sandboxed so nothing it does is kept, and checks at
// the end that it finished as it did when it was recorded. While a level with a best run is played, its ghost
// follows the recorded path on the level clock.

#include "shell/UserInterface.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputCapture.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "map/MapLevelInfoManager.h"
#include "map/SceneNames.h"
#include "player/PlayerMovement.h"
#include "shell/BestRun.h"
#include "shell/BestRunGhost.h"
#include "shell/BestRunStore.h"
#include "shell/InterfaceWidgets.h"
#include "shell/SavedState.h"

namespace leapling {

using namespace InterfaceWidgets;

namespace {

constexpr const char* kAstrayMessage = "this replay was made on an older version of the level";
// Real seconds the message stays before the way back to the map.
constexpr float kAstrayMessageTime = 3.0f;

}  // namespace

UserInterface::UserInterface() = default;
UserInterface::~UserInterface() = default;

void UserInterface::OnDestroy() {
    // Only the hub that claimed the instance made these.
    if (!visitCapture_) return;
    GetEngine().GetInput().RemoveListener(visitCapture_.get());
    GetEngine().GetUi().SetFeedback({});
}

bool UserInterface::HasBestRun(const std::string& level) const { return bestRuns_ && bestRuns_->Has(level); }

void UserInterface::SetGhost(bool on) {
    ghost = on;
    GetEngine().GetPrefs().SetInt(SavedState::kGhostOff, on ? 0 : 1);
}

void UserInterface::BeginVisit(bool gameplay) {
    Engine& engine = GetEngine();
    // A speedrun is one run from its first level to the boss: an assist anywhere in it counts.
    if (!speedrun) assistedRun_ = false;
    NoteAssists();
    if (watchingReplay) {
        engine.GetRandom().Seed(watchedRun_->input.Seed().value_or(0));
        recordingVisit_ = false;
        if (visitCapture_) visitCapture_->Stop();
        return;
    }
    // Each visit's random numbers start from the session's seed, which its recording keeps.
    visitSeed_ = engine.StartSeed();
    engine.GetRandom().Seed(visitSeed_);
    recordingVisit_ = gameplay && !speedrun && visitCapture_;
    // Only a visit that can become a best run is recorded, from this frame on; menus and the map keep nothing.
    if (visitCapture_) {
        if (recordingVisit_) {
            visitCapture_->Restart();
        } else {
            visitCapture_->Stop();
        }
    }
    visitPath_ = {};
    levelBestRun_.reset();
    if (!recordingVisit_) return;
    if (std::optional<BestRun> run = bestRuns_->Load(currentSceneName)) {
        levelBestRun_ = std::make_shared<const BestRun>(std::move(*run));
    }
}

void UserInterface::SpawnGhost() {
    if (!ghost || watchingReplay || !levelBestRun_ || levelBestRun_->path.empty()) return;
    Engine& engine = GetEngine();
    const Vector2 start = levelBestRun_->PositionAt(currentTime);
    SceneObject* object =
        engine.Instantiate(engine.GetContent().GetPrefab(ghostPrefab), {start.x, start.y, 0.0f}, Quaternion{});
    if (object == nullptr) return;
    if (BestRunGhost* follower = object->GetComponent<BestRunGhost>()) follower->Follow(levelBestRun_);
}

void UserInterface::RecordGhostSample() {
    if (!recordingVisit_ || !countingTime || !PlayerMovement::instance) return;
    if (!visitCapture_->Complete()) {
        // The capture gave up on a visit too long to keep whole: it can no longer become a best run, and its
        // path is let go with it.
        recordingVisit_ = false;
        visitPath_ = {};
        GetEngine().Log("This visit of " + currentSceneName +
                        " is too long to keep as a best run; a record it sets is kept without one");
        return;
    }
    const Vector3 position = PlayerMovement::instance->GetObject().GetTransform().Position();
    visitPath_.push_back({currentTime, {position.x, position.y}});
}

std::optional<std::string> UserInterface::TakeVisitRun() {
    if (!recordingVisit_ || watchingReplay || !visitCapture_->Complete()) return std::nullopt;
    recordingVisit_ = false;
    const BestRunResult result{currentTime, currentCoinCount, currentDeathCount};
    std::string text = BestRun::Write(currentSceneName, result, visitSeed_, visitPath_, visitCapture_->ScriptLines());
    visitCapture_->Stop();
    visitPath_ = {};
    return text;
}

void UserInterface::WatchBestRun() {
    const bool onMap = currentSceneName == SceneNames::Map && MapLevelInfoManager::instance;
    const std::string level = onMap ? MapLevelInfoManager::instance->currentLevelName : currentSceneName;
    Engine& engine = GetEngine();
    std::optional<BestRun> run = bestRuns_ ? bestRuns_->Load(level) : std::nullopt;
    if (!run) {
        engine.Log("No best run of " + level + " to watch");
        return;
    }
    watchedRun_ = std::make_shared<const BestRun>(std::move(*run));
    watchingReplay = true;
    ApplyGameSpeed();
    replayMatched_ = false;
    speedrun = false;
    engine.GetPrefs().OpenSandbox();
    SetShown(finishLevelMenu, false);
    // The level starts as a new visit, from rest and at full speed, as it did when it was recorded (the game
    // stands still on the finish-level menu).
    currentSceneName.clear();
    SetTimeScale(1.0f);
    engine.StartInputPlayback(watchedRun_->input);
    LoadScene(level);
}

void UserInterface::CheckReplayFinish() {
    replayMatched_ = BestRunResult{currentTime, currentCoinCount, currentDeathCount}.SameAs(watchedRun_->result);
}

void UserInterface::FollowReplay() {
    if (!watchingReplay) return;
    Engine& engine = GetEngine();
    const Engine::PlaybackState state = engine.InputPlayback();
    if (state == Engine::PlaybackState::Playing) return;
    engine.StopInputPlayback();
    watchingReplay = false;
    ApplyGameSpeed();
    // Nothing the replay did is kept: its deaths, its finish, the level it marked as last played.
    engine.GetPrefs().CloseSandbox();
    // A replay that reached its finish shows that finish's menu; otherwise the way leads back to the map.
    if (state == Engine::PlaybackState::Finished && replayMatched_) return;
    // An input that ends with the pause menu open has played all it holds: the level is not to blame.
    const bool endedPaused = pauseMenu && pauseMenu->IsActiveSelf();
    if (endedPaused) engine.Log("The best run of " + watchedRun_->level + " ended with the game paused");
    StartRoutine(LeaveReplay(state == Engine::PlaybackState::Finished && !endedPaused));
}

Routine UserInterface::LeaveReplay(bool astray) {
    // The watch ends here, and a pause menu the replay opened closes with it.
    if (pauseMenu && pauseMenu->IsActiveSelf()) {
        SetShown(pauseMenu, false);
        SelectGameObject(nullptr);
    }
    SetTimeScale(0.0f);
    if (astray) {
        GetEngine().Log("The best run of " + watchedRun_->level + " did not finish as recorded: " + kAstrayMessage);
        if (replayMessageText) replayMessageText->GetObject().SetActive(true);
        SetShown(finishLevelMenu, false);
        co_await WaitRealSeconds{kAstrayMessageTime};
    }
    // From a level the fade-out leads to the map.
    CallFadeOut();
}

}  // namespace leapling
