/*
 * Each frame eases the map camera towards its target, adds panning from axes and drags, then holds
 * the view within the scene's bounds. Panning switches following off and restarts a timer routine
 * that switches it on again. The pointer position kept between frames turns an absolute position
 * into a movement, so the drag has to be read every frame.
 */
#include "map/MapCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Interpolation.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBounds.h"
#include "engine/ui/UiSystem.h"

namespace leapling {

namespace {

// How fast the camera closes in on its target, per second of game time.
constexpr float kFollowRate = 3.0f;

}  // namespace

void MapCamera::Reflect(TypeBuilder<MapCamera>& type) {
    type.SingleInstance();
    type.Field("target", &MapCamera::target)
        .Field("offset", &MapCamera::offset)
        .Field("movementSpeed", &MapCamera::movementSpeed)
        .Field("resetTime", &MapCamera::resetTime)
        .Field("horizontalAxis", &MapCamera::horizontalAxis)
        .Field("verticalAxis", &MapCamera::verticalAxis)
        .Field("following", &MapCamera::following)
        .State("inputVector", &MapCamera::inputVector);
}

void MapCamera::OnCreate() {
    // The early return keeps a duplicate from taking over the instance before it is destroyed.
    if (instance && instance.Get() != this) {
        GetObject().Destroy();
        return;
    }
    instance = this;
}

void MapCamera::OnFrame() {
    Engine& engine = GetEngine();
    Transform& transform = GetTransform();
    const float dt = engine.GetTime().DeltaTime();
    if (following && target) {
        // At 60 frames a second the factor is 3/60 = 0.05, so a twentieth of the remaining gap
        // closes each frame and the camera slows as it arrives.
        transform.SetPosition(Lerp(transform.Position(), target->GetTransform().Position() + offset, dt * kFollowRate));
    }

    // The on-screen controls and the devices add up.
    Input& input = engine.GetInput();
    inputVector = {input.Virtual().Axis(horizontalAxis) + input.Axis(horizontalAxis),
                   input.Virtual().Axis(verticalAxis) + input.Axis(verticalAxis)};
    // Two sources or a diagonal can add up to more than 1. Only then is the length cut, so a
    // half-pushed stick still pans slowly.
    if (inputVector.Length() > 1.0f) inputVector = inputVector.Normalized();
    const Vector3 pan = (transform.Right() * inputVector.x + transform.Up() * inputVector.y) * (movementSpeed * dt);
    // A drag pulls the map along under the pointer.
    const Vector2 drag = DragMove();
    transform.SetPosition(transform.Position() + Vector3{pan.x - drag.x, pan.y - drag.y, 0.0f});
    // The map's camera bounds hold the view on the islands.
    Camera* view = GetComponent<Camera>();
    // Comes after both easing and panning, so neither can carry the view past the bounds for a
    // frame.
    if (const CameraBounds* bounds = CameraBounds::Of(engine.GetWorld()); bounds != nullptr && view != nullptr) {
        bounds->Hold(*view, transform, engine.GetUi().ScreenSize());
    }

    if (inputVector.Length() > 0.0f || drag.Length() > 0.0f) HoldStill();
}

void MapCamera::HoldStill() {
    following = false;
    // The old timer has to go first, or it would resume following in the middle of a longer pan.
    // This stops every routine of the component, not just Reset.
    StopAllRoutines();
    StartRoutine(Reset());
}

Vector2 MapCamera::DragMove() {
    Engine& engine = GetEngine();
    Input& input = engine.GetInput();
    std::optional<Vector2> pointer;
    if (input.MouseButtonHeld(0)) pointer = input.MousePosition();
    for (const Touch& touch : input.Touches()) {
        if (!pointer && touch.phase != TouchPhase::Ended) pointer = touch.position;
    }
    const Camera* view = GetComponent<Camera>();
    if (!pointer || engine.GetUi().Pressed() != nullptr || view == nullptr) {
        // Forgetting the position makes the next press start with no movement instead of jumping
        // from where the last drag ended.
        dragFrom_.reset();
        return {};
    }
    const Vector2 moved = dragFrom_ ? *pointer - *dragFrom_ : Vector2{};
    dragFrom_ = pointer;
    // Screen fractions to world units; the screen's y points down.
    const Vector2 screen = engine.GetUi().ScreenSize();
    // orthographicSize is half the view's height. With size 5 on a 1920 by 1080 screen the view is
    // 10 high and about 17.8 wide, so a drag over a tenth of the width moves about 1.78 units.
    const float height = 2.0f * view->orthographicSize;
    const float width = screen.y > 0.0f ? height * screen.x / screen.y : height;
    return {moved.x * width, -moved.y * height};
}

Routine MapCamera::Reset() {
    co_await WaitSeconds{resetTime};
    following = true;
}

}  // namespace leapling
