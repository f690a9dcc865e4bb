/*
 * Widens a camera's view when the screen is too narrow for the stage, recomputing the size every
 * frame so that a resized window is followed.
 */
#include "player/StageFraming.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace leapling {

void StageFraming::Reflect(TypeBuilder<StageFraming>& type) { type.Field("viewWidth", &StageFraming::viewWidth); }

void StageFraming::OnStart() {
    if (const Camera* camera = GetObject().GetComponent<Camera>()) designSize_ = camera->orthographicSize;
}

void StageFraming::OnFrame() {
    Camera* camera = GetObject().GetComponent<Camera>();
    const Vector2 screen = GetEngine().GetUi().ScreenSize();
    if (camera == nullptr || screen.x <= 0.0f || screen.y <= 0.0f) return;
    const float aspect = screen.x / screen.y;
    // With `viewWidth` 16 and a design size of 5, a 4:3 screen needs 6 and gets it; 16:9 needs 4.5
    // and stays at 5.
    camera->orthographicSize = std::max(designSize_, viewWidth / 2.0f / aspect);
}

}  // namespace leapling
