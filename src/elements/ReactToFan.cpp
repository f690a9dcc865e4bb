#include "elements/ReactToFan.h"

#include "elements/Fan.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

namespace leapling {

namespace {

Fan* FanOf(Collider2D& other) {
    SceneObject& object = other.GetObject();
    return object.CompareTag("Fan") ? object.GetComponent<Fan>() : nullptr;
}

}  // namespace

void ReactToFan::OnStart() { RequireComponent<Rigidbody2D>("Rigidbody2D"); }

void ReactToFan::OnOverlapBegin(Collider2D& other) {
    if (Fan* fan = FanOf(other)) fan->victims.emplace_back(&GetObject());
}

void ReactToFan::OnOverlapEnd(Collider2D& other) {
    Fan* fan = FanOf(other);
    if (fan == nullptr) return;
    const auto entry = std::find(fan->victims.begin(), fan->victims.end(), &GetObject());
    if (entry != fan->victims.end()) fan->victims.erase(entry);
}

}  // namespace leapling
