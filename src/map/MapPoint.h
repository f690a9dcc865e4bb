#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"

#include <vector>

namespace leapling {

class SpriteRenderer;

// A level entrance on the world map, named after its level's scene ("Level21", "BossStage"). Every time the map
// loads it reads the level's saved stars and finished mark: a finished level is open, shows its stars, and opens
// its neighbours a second later. Nothing about opening is saved; the open set is rebuilt from the marks.
class MapPoint : public Component {
public:
    // The point can be travelled through and entered.
    bool unlocked = true;
    // Star i is shown once the level has earned i + 1 stars.
    std::vector<Ref<SceneObject>> stars;
    // Shown while the point is open; its light's colour tells the point's state.
    Ref<SceneObject> light;
    // One-way links: travel and opening from this point use only its own four.
    Ref<MapPoint> upPoint;
    Ref<MapPoint> downPoint;
    Ref<MapPoint> leftPoint;
    Ref<MapPoint> rightPoint;
    Color lockedColor;
    Color unlockedColor;
    Color passedColor;
    Color completedColor;

    // Read from the saved state before the first frame.
    int starsCount = 0;
    bool completed = false;
    bool passed = false;

    static void Reflect(TypeBuilder<MapPoint>& type);

    void OnStart() override;
    void OnFrame() override;
    void OnPointerDown() override;

    void Unlock();
    void UnlockNextPoints();
    // After a second of game time, opens the four neighbours that are set.
    Routine UnlockNextPointsCoroutine();
    // Sends the map character here, unless the game stands still.
    void CallSetTarget();

    // The neighbours that are set, in the order up, down, left, right; locked ones included.
    std::vector<MapPoint*> Neighbours() const;

private:
    // The colour of the point's state: locked, completed, passed or plain open.
    const Color& StateColor() const;
    void SetLightColor(const Color& color);

    Ref<SpriteRenderer> sr_;
};

}  // namespace leapling
