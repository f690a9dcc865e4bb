#pragma once

#include "engine/math/Vector2.h"

namespace leapling {

class Engine;
class SceneObject;

// Where interface objects are on the screen, in screen pixels from the top-left corner: the point of an object is
// its rectangle's pivot.
namespace ScreenPlacement {

// The pivot of the object's rectangle; (0, 0) for an object without one.
Vector2 PointOf(const SceneObject& object);
// Moves the object so its pivot lies on `screenPoint`.
void MoveTo(SceneObject& object, Vector2 screenPoint);
// The most recent touch (the last in the list of fingers), or the mouse when no finger is down.
Vector2 LatestPointer(Engine& engine);
// Whether the object's rectangle covers a point given as a fraction of the screen (a touch, the mouse).
bool Covers(Engine& engine, const SceneObject& object, Vector2 fraction);
// A screen point as a fraction of the screen, the unit of the on-screen stick.
Vector2 ToScreenFraction(Engine& engine, Vector2 screenPoint);

}  // namespace ScreenPlacement

}  // namespace leapling
