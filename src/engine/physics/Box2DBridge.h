#pragma once

// The conversions between the engine's types and Box2D's that the physics' own .cpp files share. Only they include
// this header: Box2D stays out of every other part of the engine and the game.

#include "engine/math/Vector2.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

namespace leapling {

inline b2Vec2 ToBox2D(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromBox2D(b2Vec2 v) { return {v.x, v.y}; }

// Box2D 2.4 has no const accessors for user data; reading it changes nothing.
inline Collider2D& ColliderOf(const b2Fixture& fixture) {
    return *reinterpret_cast<Collider2D*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

inline Rigidbody2D* RigidbodyOf(const b2Body& body) {
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body&>(body).GetUserData().pointer);
}

}  // namespace leapling
