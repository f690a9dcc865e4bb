#include "elements/ReactToWater.h"

#include "elements/ElementTags.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace leapling {

void ReactToWater::Reflect(TypeBuilder<ReactToWater>& type) {
    type.Field("defaultDrag", &ReactToWater::defaultDrag)
        .Field("underwaterDrag", &ReactToWater::underwaterDrag)
        .Field("underwater", &ReactToWater::underwater);
}

void ReactToWater::OnStart() { RequireComponent<Rigidbody2D>("Rigidbody2D"); }

void ReactToWater::OnDisable() {
    // Only this component switched off: the body is still in the world and still hears its overlaps.
    if (IsInScene()) return;
    underwater = false;
}

// The engine reports the first step of an overlap as its beginning and the later ones as staying; both are
// steps in which the body is in the water.
void ReactToWater::OnOverlapBegin(Collider2D& other) { OnOverlapStay(other); }

void ReactToWater::OnOverlapStay(Collider2D& other) {
    if (other.GetObject().CompareTag(ElementTags::Water)) underwater = true;
}

void ReactToWater::OnOverlapEnd(Collider2D& other) {
    if (other.GetObject().CompareTag(ElementTags::Water)) underwater = false;
}

void ReactToWater::OnLateFrame() {
    if (Rigidbody2D* body = GetComponent<Rigidbody2D>()) body->drag = underwater ? underwaterDrag : defaultDrag;
}

}  // namespace leapling
