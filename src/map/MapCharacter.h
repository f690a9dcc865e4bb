#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>
#include <vector>

namespace leapling {

class MapPoint;

// The player's figure on the world map. It stands on one point, walks along a path of open points when a
// direction is pushed or a point is tapped, keeps the level panel on the point it stands on, and enters that
// point's level when asked to.
class MapCharacter : public Component {
public:
    // The map's character: the one created last.
    inline static Ref<MapCharacter> instance;

    // Smooth time of the walk, in seconds.
    float smoothTime = 0.0f;
    // The point stood on, or walked to next. Replaced at start by the last level played.
    Ref<MapPoint> currentPoint;
    // Where the character stands relative to a point.
    Vector3 positionOffset;
    // The walk's smooth-damping velocity.
    Vector3 currentSpeed;
    bool canChangePoint = true;
    // The level of the current point may be entered: from arriving until entering.
    bool canEnterLevel = true;
    // The pending path in travel order, its first point the next waypoint. The search writes its result here
    // too: the found path and the pending path are one list, so clearing the search's result clears the walk.
    std::vector<Ref<MapPoint>> nextPoints;
    // The points the running search has visited; the first is where it started.
    std::vector<Ref<MapPoint>> passedPoints;
    // The input axes that choose a direction.
    std::string horizontalInput;
    std::string verticalInput;
    // Every point of the map, gathered before the first frame.
    std::vector<Ref<MapPoint>> allPoints;

    static void Reflect(TypeBuilder<MapCharacter>& type);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    // Sets off towards a point along open points, unless a walk is under way or no path leads there.
    void SetTargetPoint(MapPoint* targetPoint);
    // Depth-first search over open points, sharing its visited points across the whole search, so a point seen
    // in a failed branch is never tried again. Returns the path from the target back to the start (the
    // pending path list itself), or nullptr when none leads there. The first branch in up, down, left, right
    // order that reaches the target decides; it need not be the shortest.
    std::vector<Ref<MapPoint>>* GetNextPoints(MapPoint* from, MapPoint* targetPoint);
    // The set neighbours of a point, up, down, left, right; locked ones included.
    std::vector<MapPoint*> GetAvailablePointsFrom(const MapPoint& originPoint) const;
    // Enters the current point's level if the character stands on it and the game is neither paused nor
    // standing still.
    void EnterLevel();
    // Enters the current point's level: the hub fades out and then loads it.
    void GoToLevel();

private:
    Vector3 StandingPosition(const MapPoint& point) const;
    // Whether a direction is pushed past half way, on the devices or on the on-screen controls.
    bool Pushed(const std::string& axis, float sign) const;
    // Shows the point's level on the level panel.
    void ShowOnPanel(const MapPoint& point) const;

    bool wasIdleAtPoint_ = false;
};

}  // namespace leapling
