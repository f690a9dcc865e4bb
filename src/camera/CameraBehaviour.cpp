#include "camera/CameraBehaviour.h"

#include "camera/CameraArea.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Interpolation.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBounds.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "map/SceneNames.h"
#include "player/PlayerTags.h"
#include "shell/SavedState.h"
#include "shell/UserInterface.h"

#include <algorithm>
#include <optional>

namespace leapling {

namespace {

// Where a focus object that is not the player is looked at from: its position, pulled back to the camera plane.
const Vector3 kCameraDepth{0.0f, 0.0f, -10.0f};
// The victory glide: zoom in by this much at this rate, and close in at this rate, in real time.
constexpr float kVictoryZoomOffset = -3.0f;
constexpr float kVictoryZoomSpeed = 1.0f;
constexpr float kVictoryGlideRate = 3.0f;
// The view's own bounds, with room for the victory zoom to come in by its 3.
constexpr FieldRange kDefaultSizes{Camera::kSizes.min - kVictoryZoomOffset, Camera::kSizes.max};

}  // namespace

void CameraBehaviour::Reflect(TypeBuilder<CameraBehaviour>& type) {
    type.SingleInstance();
    type.Field("smoothTime", &CameraBehaviour::smoothTime)
        .Field("predictFactor", &CameraBehaviour::predictFactor)
        .Field("areas", &CameraBehaviour::areas)
        .Field("currentArea", &CameraBehaviour::currentArea)
        .Field("offset", &CameraBehaviour::offset)
        .Field("forcedArea", &CameraBehaviour::forcedArea)
        .Field("active", &CameraBehaviour::active)
        .Field("objectToFocus", &CameraBehaviour::objectToFocus)
        .Field("focusOffset", &CameraBehaviour::focusOffset)
        .Field("defaultSize", &CameraBehaviour::defaultSize, kDefaultSizes)
        .Field("zoomSpeed", &CameraBehaviour::zoomSpeed)
        .Field("zoomOffset", &CameraBehaviour::zoomOffset)
        .Field("isFollowingHelmet", &CameraBehaviour::isFollowingHelmet)
        .Field("smashedBoss", &CameraBehaviour::smashedBoss)
        .State("currentVelocity", &CameraBehaviour::currentVelocity);
}

void CameraBehaviour::OnCreate() { instance = this; }

void CameraBehaviour::OnStart() {
    camera_ = GetObject().GetComponentInChildren<Camera>();
    if (UserInterface::instance) {
        UserInterface::instance->SetCameraZoom(GetEngine().GetPrefs().GetFloat(SavedState::kCameraZoom));
    }
}

void CameraBehaviour::OnPhysicsStep() {
    if (!active || smashedBoss) return;
    const std::optional<Vector3> target = Target();
    if (!target) return;
    Transform& transform = GetTransform();
    const float dt = GetEngine().GetTime().FixedDeltaTime();
    transform.SetPosition(SmoothDamp(transform.Position(), *target, currentVelocity, smoothTime, dt));
    KeepInBounds();
}

std::optional<Vector3> CameraBehaviour::Target() {
    const CameraArea* area = currentArea ? currentArea->GetComponent<CameraArea>() : nullptr;
    // Following is tried first and needs both a focus object and a current area that allows it.
    // Anything else falls through to parking, which is also where forcedArea is looked at.
    if (objectToFocus && area != nullptr && area->followPlayer) {
        const Vector3 focus = objectToFocus->GetTransform().Position();
        // Other objects get neither focusOffset nor a lead from their velocity.
        if (objectToFocus->Tag() != PlayerTags::Player) return focus + kCameraDepth;
        const Rigidbody2D* body = objectToFocus->GetComponent<Rigidbody2D>();
        const Vector2 velocity = body != nullptr ? body->Velocity() : Vector2{};
        // Looks ahead of the player's motion: a velocity of 8 with a predictFactor of 0.25 shifts
        // the target by 2 units on that axis. Without a body the lead is zero.
        return focus + focusOffset + Vector3{velocity.x * predictFactor.x, velocity.y * predictFactor.y, 0.0f};
    }
    // Parking. A forced area takes over even before any area is entered, but parking needs one entered.
    if (forcedArea) currentArea = forcedArea;
    if (areas.empty() || !currentArea) return std::nullopt;
    const CameraArea* parking = currentArea->GetComponent<CameraArea>();
    if (parking == nullptr || !parking->cameraPosition) return std::nullopt;
    return parking->cameraPosition->GetTransform().Position() + offset;
}

void CameraBehaviour::OnFrame() {
    // Unscaled time keeps the zoom and the victory glide moving while game time is slowed or
    // stopped.
    const float realDelta = GetEngine().GetTime().UnscaledDeltaTime();
    static const std::string noScene;
    const std::string& scene = UserInterface::instance ? UserInterface::instance->currentSceneName : noScene;
    // In these two scenes the orthographic size is left as it is.
    if (camera_ && scene != SceneNames::SkinSelection && scene != SceneNames::BossStage) {
        camera_->orthographicSize = Lerp(camera_->orthographicSize, defaultSize + zoomOffset, zoomSpeed * realDelta);
    }
    if (!isFollowingHelmet) return;
    // These overwrite the fields after this frame's zoom has run, so the victory zoom begins on
    // the next frame. With a defaultSize of 5 the size then eases towards 2.
    zoomSpeed = kVictoryZoomSpeed;
    zoomOffset = kVictoryZoomOffset;
    if (objectToFocus) {
        Transform& transform = GetTransform();
        const Vector3 target = objectToFocus->GetTransform().Position() + kCameraDepth;
        transform.SetPosition(Lerp(transform.Position(), target, realDelta * kVictoryGlideRate));
    }
}

// After the animations: the zoom, the glide and the shakes all change the view, whether or not the physics steps
// move the camera.
void CameraBehaviour::OnLateFrame() { KeepInBounds(); }

void CameraBehaviour::KeepInBounds() {
    const CameraBounds* bounds = CameraBounds::Of(GetEngine().GetWorld());
    if (bounds != nullptr && camera_) bounds->Hold(*camera_, GetTransform(), GetEngine().GetUi().ScreenSize());
}

// The area entered last becomes the current one. Duplicates are not filtered, so an area added
// twice needs two removals.
void CameraBehaviour::AddArea(SceneObject& area) {
    areas.emplace_back(&area);
    currentArea = &area;
}

void CameraBehaviour::RemoveArea(SceneObject& area) {
    const auto found = std::find(areas.begin(), areas.end(), Ref<SceneObject>(&area));
    if (found != areas.end()) areas.erase(found);
    // While other areas remain in the list, currentArea keeps its value.
    if (areas.empty()) currentArea = nullptr;
}

}  // namespace leapling
