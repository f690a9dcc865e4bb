#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"

#include <optional>
#include <vector>

namespace leapling {

class Camera;

// Moves a level's camera: it follows the player with a look-ahead from the player's velocity, parks on the
// camera area the player stands in, or, once the level is won, glides to the goal in real time while zooming in.
// It also eases the zoom towards the size chosen in the settings.
class CameraBehaviour : public Component {
public:
    // The camera of the current scene: the one created last.
    inline static Ref<CameraBehaviour> instance;

    float smoothTime = 0.0f;
    Vector2 predictFactor;
    // The areas the player is inside, in the order entered; one area may be listed more than once.
    std::vector<Ref<SceneObject>> areas;
    Ref<SceneObject> currentArea;
    Vector3 offset;
    Vector3 currentVelocity;
    // Overrides the entered areas while the camera is not following.
    Ref<SceneObject> forcedArea;
    bool active = true;
    Ref<SceneObject> objectToFocus;
    Vector3 focusOffset;
    float defaultSize = 7.0f;
    float zoomSpeed = 0.0f;
    float zoomOffset = 0.0f;
    bool isFollowingHelmet = false;
    bool smashedBoss = false;

    static void Reflect(TypeBuilder<CameraBehaviour>& type);

    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnLateFrame() override;

    void AddArea(SceneObject& area);
    void RemoveArea(SceneObject& area);

private:
    // Where the camera heads in this physics step: the followed focus, the current area's parking spot, or
    // nowhere (it stays). Applies a forced area on the way.
    std::optional<Vector3> Target();
    // Keeps the view and the zoom inside the scene's camera bounds, if it has any.
    void KeepInBounds();

    // The orthographic camera on this object or a child.
    Ref<Camera> camera_;
};

}  // namespace leapling
