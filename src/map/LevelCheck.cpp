/*
 * Walks a loaded scene's object trees once, sorts out the player, coin, goal and boss objects,
 * then tests those lists against the rules of a playable level and against the scene's catalogue
 * row. Each call builds a short-lived Checker whose constructor gathers and whose Run judges, so
 * nothing carries over between scenes. The checks read the world and append to one problem list,
 * which therefore follows the order of the checks: player, goal, camera, coin count, bosses.
 */
#include "map/LevelCheck.h"

#include "camera/CameraArea.h"
#include "camera/CameraBehaviour.h"
#include "enemies/Boss1.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "map/LEVELS_INFO.h"
#include "player/PlayerTags.h"

namespace leapling {
namespace {

// The trigger the goal's animator plays when the player reaches the relic (see PlayerMovement::ReachGoal).
constexpr std::string_view kGoalFlight = "Fly";

// Adds a parent before its children, so the list follows the hierarchy and "first" and "second" in
// the checks mean hierarchy order.
void Collect(SceneObject& object, std::vector<SceneObject*>& all) {
    all.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) Collect(child->Owner(), all);
}

// The relic hangs from its holder, whose parent carries the animator that flies the goal away.
const Animator* GoalFlight(const SceneObject& goal) {
    // A goal at the root or directly below it has no second ancestor. The nullptr then ends in the
    // same report as a missing animator.
    const Transform* holder = goal.GetTransform().Parent();
    if (holder == nullptr || holder->Parent() == nullptr) return nullptr;
    return holder->Parent()->Owner().GetComponent<Animator>();
}

// Keeps raw pointers into the world, so the world must outlive it and must not lose objects while
// it runs.
class Checker {
public:
    Checker(const World& world, std::string_view sceneName) : row_(LEVELS_INFO::Get(sceneName)) {
        for (SceneObject* root : world.RootObjects()) Collect(*root, all_);
        for (SceneObject* object : all_) {
            // Players and coins are known by tag, the goal by its object's name, a boss by its
            // component. The tests are independent, so one object can land in several lists.
            if (object->Tag() == PlayerTags::Player) players_.push_back(object);
            if (object->Tag() == PlayerTags::Coin) ++coins_;
            if (object->Name() == PlayerTags::Goal) goals_.push_back(object);
            if (object->GetComponent<Boss1>() != nullptr) bosses_.push_back(object);
        }
    }

    std::vector<LevelCheck::Problem> Run() {
        // A level is a catalogue row that is played, or any scene with the player in it (a level being made).
        const bool level = (row_ != nullptr && row_->gameplayLevel) || !players_.empty();
        if (level) {
            CheckPlayer();
            CheckGoal();
            CheckCamera();
        }
        // Applies to menu rows too: a single coin in a scene whose row says 0 is reported. A scene
        // without a row has nothing to compare with.
        if (row_ != nullptr && coins_ != row_->totalCoins) {
            Add("",
                std::to_string(coins_) + " coins, where the level's catalogue row says " +
                    std::to_string(row_->totalCoins));
        }
        CheckBosses();
        return problems_;
    }

private:
    void Add(const std::string& object, std::string problem) { problems_.push_back({object, std::move(problem)}); }

    void CheckPlayer() {
        if (players_.empty()) Add("", "no player: place a Player");
        // Starts at 1 because the first player is the accepted one: three players give two
        // problems, none or one gives nothing here.
        for (size_t i = 1; i < players_.size(); ++i) Add(players_[i]->Name(), "a second player");
    }

    void CheckGoal() {
        // The boss stage is won by beating the boss, not at a goal.
        if (goals_.empty() && bosses_.empty()) {
            Add("",
                "no goal: place an elements/Goal and keep its relic's name \"" + std::string(PlayerTags::Goal) + "\"");
        }
        for (size_t i = 1; i < goals_.size(); ++i) Add(goals_[i]->Name(), "a second goal");
        for (const SceneObject* goal : goals_) {
            const Animator* flight = GoalFlight(*goal);
            // A missing animator, a missing controller and a missing trigger all end in the one
            // problem below. Extra goals are tested as well, so a broken second goal is reported
            // twice.
            const AnimatorController* controller = flight != nullptr ? flight->Controller() : nullptr;
            if (controller == nullptr || controller->FindParameter(kGoalFlight) < 0) {
                Add(goal->Name(),
                    "the goal has no animator with a \"" + std::string(kGoalFlight) +
                        "\" trigger two levels above it, so reaching it shows nothing; place an "
                        "elements/Goal instead of an object of that name");
            }
        }
    }

    void CheckCamera() {
        const CameraBehaviour* camera = nullptr;
        bool follows = false;
        for (const SceneObject* object : all_) {
            // The first camera in hierarchy order is the one judged, while a single following area
            // anywhere in the scene is enough.
            if (camera == nullptr) camera = object->GetComponent<CameraBehaviour>();
            if (const CameraArea* area = object->GetComponent<CameraArea>()) follows = follows || area->followPlayer;
        }
        if (camera == nullptr) {
            Add("", "no camera: place a Camera and set CameraBehaviour.objectToFocus to the player");
        } else if (!camera->objectToFocus || camera->objectToFocus->Tag() != PlayerTags::Player) {
            Add(camera->GetObject().Name(), "CameraBehaviour.objectToFocus is not the player");
        }
        if (!follows) Add("", "no camera area follows the player: draw a CameraArea with CameraArea.followPlayer");
    }

    void CheckBosses() {
        for (const SceneObject* object : bosses_) {
            // The constructor listed only objects that have a Boss1, so the pointer needs no null
            // test.
            const Boss1& boss = *object->GetComponent<Boss1>();
            if (!boss.wall) Add(object->Name(), "Boss1.wall names no wall, so the arena never closes");
            if (!boss.player) Add(object->Name(), "Boss1.player names no player, so the boss has no one to leap at");
        }
    }

    const LevelInfo* row_;
    std::vector<SceneObject*> all_;
    std::vector<SceneObject*> players_;
    std::vector<SceneObject*> goals_;
    std::vector<SceneObject*> bosses_;
    int coins_ = 0;
    std::vector<LevelCheck::Problem> problems_;
};

}  // namespace

std::vector<LevelCheck::Problem> LevelCheck::Run(const World& world, std::string_view sceneName) {
    // The problems are returned by value with their own strings, so they stay valid after the
    // Checker and the world are gone.
    return Checker(world, sceneName).Run();
}

std::string LevelCheck::Describe(const Problem& problem) {
    return problem.object.empty() ? problem.problem : problem.object + ": " + problem.problem;
}

}  // namespace leapling
