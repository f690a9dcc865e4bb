// What happens to the player because of what it overlaps.

#include "player/PlayerMovement.h"

#include "camera/CameraArea.h"
#include "camera/CameraBehaviour.h"
#include "elements/ElementTags.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace leapling {

void PlayerMovement::OnOverlapBegin(Collider2D& other) {
    SceneObject& object = other.GetObject();
    // Coins and enemies noticing the player come first.
    if (object.GetComponent<CameraArea>() != nullptr && CameraBehaviour::instance) {
        CameraBehaviour::instance->AddArea(object);
    }
    // The level's goal comes here.
    if (object.CompareTag(ElementTags::MovingPlatform)) platformToFollow_ = object.GetComponent<Rigidbody2D>();
    // Waking the boss and jump orbs come last.
}

void PlayerMovement::OnOverlapEnd(Collider2D& other) {
    SceneObject& object = other.GetObject();
    // An enemy losing sight of the player comes first.
    if (object.GetComponent<CameraArea>() != nullptr && CameraBehaviour::instance) {
        CameraBehaviour::instance->RemoveArea(object);
    }
    // Leaving any platform's volume lets go of the one recorded, even while another one is still overlapped.
    if (object.CompareTag(ElementTags::MovingPlatform)) platformToFollow_ = nullptr;
}

}  // namespace leapling
