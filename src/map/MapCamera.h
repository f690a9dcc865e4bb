#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"

#include <optional>
#include <string>

namespace leapling {

// The world map's camera: it eases after the map character and lets the player pan the map with the panning
// axes (devices and on-screen controls together) or by dragging it with the mouse or a finger; a while after the
// last panning it follows again by itself. The scene's camera bounds keep its view on the map.
class MapCamera : public Component {
public:
    // The live map camera; a later one destroys itself while this one lives.
    inline static Ref<MapCamera> instance;

    // What the camera follows (the map character).
    Ref<SceneObject> target;
    Vector3 offset{0.0f, 0.0f, -10.0f};
    // Panning speed at full input, in units per second.
    float movementSpeed = 5.0f;
    // Seconds without panning after which following resumes.
    float resetTime = 2.0f;
    std::string horizontalAxis;
    std::string verticalAxis;
    // This frame's panning input.
    Vector2 inputVector;
    bool following = true;

    static void Reflect(TypeBuilder<MapCamera>& type);

    void OnCreate() override;
    void OnFrame() override;

    // Follows again after resetTime seconds of game time.
    Routine Reset();

private:
    // How far the pointer dragged the map this frame, in world units; nothing while it is up or holds a widget.
    Vector2 DragMove();
    // Stops following until the panning has rested for resetTime.
    void HoldStill();

    // Where the pointer dragging the map was in the last frame, as a screen fraction.
    std::optional<Vector2> dragFrom_;
};

}  // namespace leapling
