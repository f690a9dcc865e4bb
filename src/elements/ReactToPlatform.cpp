/*
 * Makes a tagged platform the object's parent when an overlap begins and clears that parent when
 * the overlap ends.
 */
#include "elements/ReactToPlatform.h"

#include "elements/ElementTags.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

namespace leapling {

void ReactToPlatform::OnOverlapBegin(Collider2D& other) {
    SceneObject& platform = other.GetObject();
    if (!platform.CompareTag(ElementTags::MovingPlatform)) return;
    GetTransform().SetParent(&platform.GetTransform(), true);
}

void ReactToPlatform::OnOverlapEnd(Collider2D& other) {
    SceneObject& platform = other.GetObject();
    if (!platform.CompareTag(ElementTags::MovingPlatform)) return;
    // With two platforms touching, entering B replaces A as parent; the later end of A's overlap
    // must not detach the object from B.
    if (GetTransform().Parent() == &platform.GetTransform()) GetTransform().SetParent(nullptr, true);
}

}  // namespace leapling
