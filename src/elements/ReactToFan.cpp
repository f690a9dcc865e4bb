#include "elements/ReactToFan.h"

#include "elements/ElementTags.h"
#include "elements/Fan.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

namespace leapling {

namespace {

Fan* FanOf(Collider2D& other) {
    SceneObject& object = other.GetObject();
    return object.CompareTag(ElementTags::Fan) ? object.GetComponent<Fan>() : nullptr;
}

// Takes one occurrence of `item` out of `list`, if there is one.
template <class T, class U>
void EraseOne(std::vector<T>& list, const U& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}

}  // namespace

void ReactToFan::Reflect(TypeBuilder<ReactToFan>& type) { type.State("fans", &ReactToFan::fans_); }

void ReactToFan::OnStart() { RequireComponent<Rigidbody2D>("Rigidbody2D"); }

void ReactToFan::OnDisable() {
    // Only this component switched off: the body is still in the world and still hears its overlaps.
    if (IsInScene()) return;
    for (const Ref<Fan>& fan : fans_) {
        if (fan) EraseOne(fan->victims, &GetObject());
    }
    fans_.clear();
}

void ReactToFan::OnOverlapBegin(Collider2D& other) {
    Fan* fan = FanOf(other);
    if (fan == nullptr) return;
    fan->victims.emplace_back(&GetObject());
    fans_.emplace_back(fan);
}

void ReactToFan::OnOverlapEnd(Collider2D& other) {
    Fan* fan = FanOf(other);
    if (fan == nullptr) return;
    EraseOne(fan->victims, &GetObject());
    EraseOne(fans_, fan);
}

}  // namespace leapling
