/*
 * Turns Box2D's reports about single fixture pairs into begin, stay and end callbacks for pairs of
 * colliders. OnFixturesTouch and OnFixturesPart count touching fixtures in pairs_ and queue events
 * in pending_, calling no component. Dispatch later drains that queue through Deliver, with
 * DeliverStays in between, and DeliverPendingIfIdle drains it outside a step. A queued event is
 * only a hint: Deliver checks it against the pair's current count, and the pair's entry lives
 * until its end event is handled.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

namespace leapling {

// Contacts and overlaps: recorded during the step, delivered after it.

void PhysicsWorld::OnFixturesTouch(b2Contact& contact) {
    const b2Fixture& fixtureA = *contact.GetFixtureA();
    const b2Fixture& fixtureB = *contact.GetFixtureB();
    Collider2D& a = ColliderOf(fixtureA);
    Collider2D& b = ColliderOf(fixtureB);
    const bool flipped = b.serial_ < a.serial_;
    // Ordering by serial gives two colliders one entry whichever fixture Box2D names first:
    // serials 7 and 3 make {3, 7} both ways.
    const PairKey key = flipped ? PairKey{b.serial_, a.serial_} : PairKey{a.serial_, b.serial_};
    auto [it, created] = pairs_.try_emplace(key);
    Pair& pair = it->second;
    if (created) {
        auto sideOf = [](Collider2D& collider, const b2Fixture& fixture) {
            const Rigidbody2D* body = RigidbodyOf(*fixture.GetBody());
            SceneObject* bodyObject = body != nullptr ? &body->GetObject() : nullptr;
            // Null when the body sits on the collider's own object, so DeliverToSide does not call
            // the same components twice.
            return Side{&collider, bodyObject == &collider.GetObject() ? nullptr : bodyObject};
        };
        pair.first = flipped ? sideOf(b, fixtureB) : sideOf(a, fixtureA);
        pair.second = flipped ? sideOf(a, fixtureA) : sideOf(b, fixtureB);
        pair.trigger = fixtureA.IsSensor() || fixtureB.IsSensor();
    }
    // Only a count rising from 0 queues a begin; a second or third fixture pair just adds to it.
    if (pair.touchingFixtures++ > 0) return;
    PendingEvent event{true, key, {}};
    if (!pair.trigger) {
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        event.contact.pointCount = contact.GetManifold()->pointCount;
        for (int i = 0; i < event.contact.pointCount; ++i) {
            event.contact.points[static_cast<size_t>(i)] = FromBox2D(manifold.points[i]);
        }
        // Box2D's normal runs from fixture A to fixture B, so it is turned round when B has the
        // lower serial.
        event.contact.normal = FromBox2D(flipped ? -manifold.normal : manifold.normal);
    }
    pending_.push_back(event);
}

void PhysicsWorld::OnFixturesPart(b2Contact& contact) {
    const uint64_t a = ColliderOf(*contact.GetFixtureA()).serial_;
    const uint64_t b = ColliderOf(*contact.GetFixtureB()).serial_;
    const PairKey key{std::min(a, b), std::max(a, b)};
    auto it = pairs_.find(key);
    // The entry stays at count 0 until its end is delivered, so a new touch before then finds it
    // with `announced` intact.
    if (it == pairs_.end() || --it->second.touchingFixtures > 0) return;
    pending_.push_back({false, key, {}});
}

// A step reports its begins, then the overlaps that continue, then its ends: a body leaving one of two volumes
// hears the other one continue before it hears the first one end.
void PhysicsWorld::Dispatch() {
    dispatching_ = true;
    DeliverPending(true);
    DeliverStays();
    DeliverPending(false);
    dispatching_ = false;
}

void PhysicsWorld::DeliverPendingIfIdle() {
    if (busy_ > 0 || dispatching_) return;
    dispatching_ = true;
    DeliverPending(false);
    dispatching_ = false;
}

void PhysicsWorld::DeliverPending(bool beginsOnly) {
    // Callbacks may record more events (by switching colliders off); they are delivered in this same pass, or
    // kept with the ends for the last pass.
    std::vector<PendingEvent> later;
    // Callbacks can append to pending_ and move its storage, hence the index, the size read afresh
    // each turn and the copied event.
    for (size_t i = 0; i < pending_.size(); ++i) {
        const PendingEvent event = pending_[i];
        if (beginsOnly && !event.begins) {
            later.push_back(event);
        } else {
            Deliver(event);
        }
    }
    pending_.swap(later);
}

void PhysicsWorld::Deliver(const PendingEvent& event) {
    auto it = pairs_.find(event.key);
    if (it == pairs_.end()) return;
    Pair& pair = it->second;
    if (event.begins) {
        // For touch, part, touch in one step, the first begin is announced, the end sees a count
        // of 1 and the second begin stops here.
        if (pair.touchingFixtures == 0 || pair.announced) return;  // parted again, or never stopped touching
        pair.announced = true;
        pair.announcedStep = stepCount_;
        const Pair sides = pair;  // callbacks may end the pair
        if (sides.trigger) {
            DeliverToSide(sides.first, [&](Component& c) { c.OnOverlapBegin(*sides.second.collider); });
            DeliverToSide(sides.second, [&](Component& c) { c.OnOverlapBegin(*sides.first.collider); });
            return;
        }
        Contact first = event.contact;
        first.collider = sides.first.collider;
        first.other = sides.second.collider;
        // Each side gets the normal pointing towards itself: if the event holds (0, 1), the second
        // side receives (0, 1) and the first (0, -1).
        first.normal = -event.contact.normal;
        Contact second = event.contact;
        second.collider = sides.second.collider;
        second.other = sides.first.collider;
        DeliverToSide(sides.first, [&](Component& c) { c.OnContactBegin(first); });
        DeliverToSide(sides.second, [&](Component& c) { c.OnContactBegin(second); });
        return;
    }
    if (pair.touchingFixtures > 0) return;  // touching again within the same step
    const Pair sides = pair;
    pairs_.erase(it);
    // A touch that came and went before its begin was delivered ends silently, so an end callback
    // always follows a begin.
    if (!sides.announced) return;
    if (sides.trigger) {
        DeliverToSide(sides.first, [&](Component& c) { c.OnOverlapEnd(*sides.second.collider); });
        DeliverToSide(sides.second, [&](Component& c) { c.OnOverlapEnd(*sides.first.collider); });
    } else {
        DeliverToSide(sides.first, [&](Component& c) { c.OnContactEnd(*sides.second.collider); });
        DeliverToSide(sides.second, [&](Component& c) { c.OnContactEnd(*sides.first.collider); });
    }
}

void PhysicsWorld::DeliverStays() {
    std::vector<PairKey>& staying = stayingPairs_;
    staying.clear();
    for (const auto& [key, pair] : pairs_) {
        // The step comparison keeps a pair from reporting a stay in the step that announced it.
        if (pair.trigger && pair.announced && pair.touchingFixtures > 0 && pair.announcedStep < stepCount_) {
            staying.push_back(key);
        }
    }
    auto stillTouching = [&](const PairKey& key) {
        auto it = pairs_.find(key);
        return it != pairs_.end() && it->second.touchingFixtures > 0 ? &it->second : nullptr;
    };
    for (const PairKey& key : staying) {
        const Pair* pair = stillTouching(key);
        if (pair == nullptr) continue;
        const Pair sides = *pair;
        DeliverToSide(sides.first, [&](Component& c) { c.OnOverlapStay(*sides.second.collider); });
        // The first side's callback may have ended the overlap, so the pair is looked up again.
        if (stillTouching(key) == nullptr) continue;
        DeliverToSide(sides.second, [&](Component& c) { c.OnOverlapStay(*sides.first.collider); });
    }
}

// Every component of the collider's object and of its body's object, switched off or not, while the object is
// active and not destroyed.
template <class Call>
void PhysicsWorld::DeliverToSide(const Side& side, Call call) {
    auto deliver = [&](SceneObject& object) {
        // The count is taken once, so components appended by a callback are not called for this
        // event.
        for (size_t i = 0, count = object.Components().size(); i < count; ++i) {
            // Checked before each call because the previous callback may have destroyed or
            // deactivated the object; the body's object still gets its own turn.
            if (object.IsDestroyed() || !object.IsActiveInHierarchy()) return;
            Component& component = *object.Components()[i];
            if (!component.IsDestroyed()) call(component);
        }
    };
    deliver(side.collider->GetObject());
    if (side.bodyObject != nullptr) deliver(*side.bodyObject);
}

}  // namespace leapling
