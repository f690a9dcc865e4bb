/*
 * Turns a level's saved result into the flags `unlocked`, `completed` and `passed`, which
 * StateColor maps to one colour. OnStart sets the flags and the light once, and OnFrame then eases
 * the sprite towards whatever colour the flags give, so code that opens a point only has to change
 * the flag. Opening spreads one link at a time, because Unlock starts no routine on the neighbour
 * it opens. A press goes through CallSetTarget to the map character.
 */
#include "map/MapPoint.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Interpolation.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/save/PreferenceStore.h"
#include "map/MapCamera.h"
#include "map/MapCharacter.h"
#include "map/SceneNames.h"
#include "shell/InterfaceWidgets.h"
#include "shell/SavedState.h"

namespace leapling {

namespace {

// How fast the point's colour eases to its state's, per second of game time.
constexpr float kColorEaseRate = 3.0f;
// The wait before a finished level opens its neighbours, in seconds of game time.
constexpr float kUnlockDelay = 1.0f;

}  // namespace

void MapPoint::Reflect(TypeBuilder<MapPoint>& type) {
    type.Field("unlocked", &MapPoint::unlocked)
        .Field("stars", &MapPoint::stars)
        .Field("light", &MapPoint::light)
        .Field("upPoint", &MapPoint::upPoint)
        .Field("downPoint", &MapPoint::downPoint)
        .Field("leftPoint", &MapPoint::leftPoint)
        .Field("rightPoint", &MapPoint::rightPoint)
        .Field("lockedColor", &MapPoint::lockedColor)
        .Field("unlockedColor", &MapPoint::unlockedColor)
        .Field("passedColor", &MapPoint::passedColor)
        .Field("completedColor", &MapPoint::completedColor)
        .State("starsCount", &MapPoint::starsCount)
        .State("completed", &MapPoint::completed)
        .State("passed", &MapPoint::passed)
        .State("sr", &MapPoint::sr_)
        .Method("Unlock", &MapPoint::Unlock)
        .Method("UnlockNextPoints", &MapPoint::UnlockNextPoints)
        .Method("CallSetTarget", &MapPoint::CallSetTarget);
}

void MapPoint::OnStart() {
    const PreferenceStore& prefs = GetEngine().GetPrefs();
    const std::string& name = GetObject().Name();
    starsCount = prefs.GetInt(SavedState::StarsKey(name));
    // With three stars in the list, a saved 2 leaves the point merely passed and 3 completes it.
    // An empty list makes the point completed at 0.
    completed = starsCount >= static_cast<int>(stars.size());
    passed = prefs.GetInt(SavedState::PassedKey(name)) == 1;
    for (size_t i = 0; i < stars.size(); ++i) {
        InterfaceWidgets::SetShown(stars[i], starsCount >= static_cast<int>(i) + 1);
    }
    SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
    if (passed) {
        Unlock();
        // The wait also lets a locked neighbour take its locked colour first, so its opening is
        // seen as a fade.
        StartRoutine(UnlockNextPointsCoroutine());
    } else if (!unlocked && sprite != nullptr) {
        sprite->color = lockedColor;
    }
    // The first level is always open.
    if (name == SceneNames::Level1) Unlock();
    // Must follow both Unlock calls above, since StateColor reads `unlocked`.
    if (unlocked) {
        SetLightColor(StateColor());
    } else {
        InterfaceWidgets::SetShown(light, false);
    }
    sr_ = sprite;
}

void MapPoint::OnFrame() {
    if (!sr_) return;
    // Each frame covers a share of the remaining distance: at 60 frames per second 3/60, or 5%, so
    // the change starts fast and slows down.
    sr_->color = Lerp(sr_->color, StateColor(), GetEngine().GetTime().DeltaTime() * kColorEaseRate);
}

void MapPoint::OnPointerDown() {
    // CallSetTarget makes the same check, but without this one a press during a pause would still
    // switch the camera to following.
    if (GetEngine().GetTime().TimeScale() == 0.0f) return;
    if (MapCamera::instance) MapCamera::instance->following = true;
    CallSetTarget();
}

void MapPoint::Unlock() {
    unlocked = true;
    InterfaceWidgets::SetShown(light, true);
}

void MapPoint::UnlockNextPoints() { StartRoutine(UnlockNextPointsCoroutine()); }

Routine MapPoint::UnlockNextPointsCoroutine() {
    co_await WaitSeconds{kUnlockDelay};
    // The links are read after the wait. Two links to the same point do no harm, as unlocking
    // twice changes nothing.
    for (MapPoint* neighbour : Neighbours()) neighbour->Unlock();
}

void MapPoint::CallSetTarget() {
    if (GetEngine().GetTime().TimeScale() == 0.0f) return;
    if (MapCharacter::instance) MapCharacter::instance->SetTargetPoint(this);
}

std::vector<MapPoint*> MapPoint::Neighbours() const {
    std::vector<MapPoint*> set;
    for (const Ref<MapPoint>* link : {&upPoint, &downPoint, &leftPoint, &rightPoint}) {
        if (*link) set.push_back(link->Get());
    }
    return set;
}

const Color& MapPoint::StateColor() const {
    // The order decides: a locked point looks locked whatever its stars, and completed hides
    // passed.
    if (!unlocked) return lockedColor;
    if (completed) return completedColor;
    if (passed) return passedColor;
    return unlockedColor;
}

void MapPoint::SetLightColor(const Color& color) {
    if (!light) return;
    if (Light2D* glow = light->GetComponent<Light2D>()) glow->color = color;
    // The ring drawn under the light takes the same colour, so the state shows without the light map too.
    if (SpriteRenderer* ring = light->GetComponent<SpriteRenderer>()) ring->color = color;
}

}  // namespace leapling
