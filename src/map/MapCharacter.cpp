#include "map/MapCharacter.h"

#include "engine/animation/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Interpolation.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "map/LEVELS_INFO.h"
#include "map/MapLevelInfoManager.h"
#include "map/MapPoint.h"
#include "shell/InterfaceWidgets.h"
#include "shell/SavedState.h"
#include "shell/UserInterface.h"

#include <algorithm>

namespace leapling {

namespace {

// Closer than this to a waypoint, the character has reached it.
constexpr float kArrivalDistance = 0.1f;
// How far an axis must be pushed to choose a direction.
constexpr float kDirectionThreshold = 0.5f;
// The character animator's bool: walking or standing.
constexpr const char* kWalking = "Walking";

bool Contains(const std::vector<Ref<MapPoint>>& points, const MapPoint* point) {
    return std::any_of(points.begin(), points.end(), [point](const Ref<MapPoint>& p) { return p.Get() == point; });
}

}  // namespace

void MapCharacter::Reflect(TypeBuilder<MapCharacter>& type) {
    type.SingleInstance();
    type.Field("smoothTime", &MapCharacter::smoothTime)
        .Field("currentPoint", &MapCharacter::currentPoint)
        .Field("positionOffset", &MapCharacter::positionOffset)
        .Field("canChangePoint", &MapCharacter::canChangePoint)
        .Field("canEnterLevel", &MapCharacter::canEnterLevel)
        .Field("horizontalInput", &MapCharacter::horizontalInput)
        .Field("verticalInput", &MapCharacter::verticalInput)
        .State("currentSpeed", &MapCharacter::currentSpeed)
        .State("nextPoints", &MapCharacter::nextPoints)
        .State("passedPoints", &MapCharacter::passedPoints)
        // The search's result is the pending path, listed under its own name too.
        .State("verifiedPoints", &MapCharacter::nextPoints)
        .State("allPoints", &MapCharacter::allPoints)
        .State("wasIdleAtPoint", &MapCharacter::wasIdleAtPoint_)
        .Method("EnterLevel", &MapCharacter::EnterLevel)
        .Method("GoToLevel", &MapCharacter::GoToLevel);
}

void MapCharacter::OnCreate() { instance = this; }

void MapCharacter::OnStart() {
    allPoints.clear();
    for (MapPoint* point : GetEngine().GetWorld().FindObjectsOfType<MapPoint>()) allPoints.emplace_back(point);
    // Without a saved level, or with one the map has no point for, the character stays where the scene put it.
    const std::string lastPlayed = GetEngine().GetPrefs().GetString(SavedState::kLastPlayedLevel);
    if (!lastPlayed.empty()) {
        for (const Ref<MapPoint>& point : allPoints) {
            if (point->GetObject().Name() != lastPlayed) continue;
            GetTransform().SetPosition(StandingPosition(*point));
            currentPoint = point;
        }
    }
    // On the map the hub's set-up runs from here.
    if (UserInterface::instance) UserInterface::instance->SceneSetup();
}

void MapCharacter::OnFrame() {
    Engine& engine = GetEngine();
    Transform& transform = GetTransform();
    if (currentPoint) {
        transform.SetPosition(SmoothDamp(transform.Position(), StandingPosition(*currentPoint), currentSpeed,
                                         smoothTime, engine.GetTime().DeltaTime()));
    }

    if (nextPoints.empty()) {
        if (currentPoint) ShowOnPanel(*currentPoint);
        if (!wasIdleAtPoint_) canEnterLevel = true;
        wasIdleAtPoint_ = true;
    } else {
        MapPoint* waypoint = nextPoints.front().Get();
        if (waypoint != nullptr) {
            if (currentPoint.Get() != waypoint) currentPoint = waypoint;
            if ((transform.Position() - StandingPosition(*waypoint)).Length() < kArrivalDistance) {
                nextPoints.erase(nextPoints.begin());
                ShowOnPanel(*waypoint);
            }
        } else {
            nextPoints.erase(nextPoints.begin());  // a point that left the scene is skipped
        }
        wasIdleAtPoint_ = false;
        canEnterLevel = false;
    }

    // A menu open over the map (the settings) takes the directions for its own focus.
    const bool menuOpen = GetEngine().GetUi().TopPanel() != nullptr;
    if (canChangePoint && canEnterLevel && currentPoint && !menuOpen) {
        // Each call works on the lists the one before left; all four are tried in the same frame.
        if (currentPoint->upPoint && Pushed(verticalInput, 1.0f)) SetTargetPoint(currentPoint->upPoint.Get());
        if (currentPoint->downPoint && Pushed(verticalInput, -1.0f)) SetTargetPoint(currentPoint->downPoint.Get());
        if (currentPoint->leftPoint && Pushed(horizontalInput, -1.0f)) SetTargetPoint(currentPoint->leftPoint.Get());
        if (currentPoint->rightPoint && Pushed(horizontalInput, 1.0f)) {
            SetTargetPoint(currentPoint->rightPoint.Get());
        }
    }

    if (!nextPoints.empty()) {
        canChangePoint = false;
    } else {
        canChangePoint = true;
        passedPoints.clear();
    }
    // The suit the player chose walks on the map too: every animator under the character hears it.
    for (Animator* animator : GetObject().GetComponentsInChildren<Animator>()) {
        animator->SetBool(kWalking, !nextPoints.empty());
    }
}

void MapCharacter::SetTargetPoint(MapPoint* targetPoint) {
    if (!canChangePoint) return;
    passedPoints.clear();
    nextPoints.clear();
    // The search is the same however often it runs, so one run both tests and finds the path.
    if (GetNextPoints(currentPoint.Get(), targetPoint) == nullptr) return;
    std::reverse(nextPoints.begin(), nextPoints.end());
}

std::vector<Ref<MapPoint>>* MapCharacter::GetNextPoints(MapPoint* from, MapPoint* targetPoint) {
    if (from == nullptr || targetPoint == nullptr || !targetPoint->unlocked || !from->unlocked) return nullptr;
    if (!Contains(passedPoints, from)) passedPoints.emplace_back(from);
    if (from == targetPoint) {
        nextPoints.emplace_back(from);
        return &nextPoints;
    }
    const std::vector<MapPoint*> neighbours = GetAvailablePointsFrom(*from);
    // A point with one way out is a dead end, unless the search starts there.
    if (neighbours.size() == 1 && passedPoints.front().Get() != from) return nullptr;
    if (std::all_of(neighbours.begin(), neighbours.end(),
                    [this](const MapPoint* n) { return Contains(passedPoints, n); })) {
        return nullptr;
    }
    // Every branch is searched, also after one has found the way.
    int candidates = 0;
    int failures = 0;
    for (MapPoint* neighbour : neighbours) {
        if (Contains(passedPoints, neighbour)) continue;
        ++candidates;
        if (GetNextPoints(neighbour, targetPoint) == nullptr) ++failures;
    }
    if (failures == candidates) return nullptr;
    nextPoints.emplace_back(from);
    return &nextPoints;
}

std::vector<MapPoint*> MapCharacter::GetAvailablePointsFrom(const MapPoint& originPoint) const {
    return originPoint.Neighbours();
}

void MapCharacter::EnterLevel() {
    Engine& engine = GetEngine();
    const UserInterface* hub = UserInterface::instance.Get();
    const bool pauseMenuShown = hub != nullptr && hub->pauseMenu && hub->pauseMenu->IsActiveSelf();
    if (!canEnterLevel || engine.GetTime().TimeScale() == 0.0f || pauseMenuShown) return;
    // A point whose level's scene is missing stays on the map instead of fading out into nothing.
    if (currentPoint && !engine.GetContent().HasScene(currentPoint->GetObject().Name())) {
        engine.Log("no scene for '" + currentPoint->GetObject().Name() + "' yet: the level stays closed");
        return;
    }
    GoToLevel();
    engine.GetInput().Virtual().SetVirtualAxisZero("Jump");
}

void MapCharacter::GoToLevel() {
    if (UserInterface* hub = UserInterface::instance.Get()) {
        if (currentPoint) hub->nextSceneName = currentPoint->GetObject().Name();
        hub->CallFadeOut();
        InterfaceWidgets::SetShown(hub->backButton, false);
        InterfaceWidgets::SetShown(hub->mapSettingsButton, false);
    }
    canChangePoint = false;
    canEnterLevel = false;
}

Vector3 MapCharacter::StandingPosition(const MapPoint& point) const {
    return point.GetTransform().Position() + positionOffset;
}

bool MapCharacter::Pushed(const std::string& axis, float sign) const {
    Input& input = GetEngine().GetInput();
    // A key tapped between two frames counts as well as one held.
    return input.AxisRaw(axis) * sign > kDirectionThreshold || input.AxisPressed(axis) * sign > 0.0f ||
        input.Virtual().Axis(axis) * sign > kDirectionThreshold;
}

void MapCharacter::ShowOnPanel(const MapPoint& point) const {
    MapLevelInfoManager* panel = MapLevelInfoManager::instance.Get();
    if (panel == nullptr) return;
    panel->currentLevelName = point.GetObject().Name();
    const LevelInfo* row = LEVELS_INFO::Get(panel->currentLevelName);
    panel->currentLevelDisplayName = row != nullptr ? row->displayName : std::string();
    panel->Refresh();
}

}  // namespace leapling
