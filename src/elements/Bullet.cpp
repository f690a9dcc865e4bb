#include "elements/Bullet.h"

#include "audio/AudioManager.h"
#include "audio/ParticleManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody2D.h"

namespace leapling {

namespace {

// A bullet that hits nothing is gone after this many seconds of game time.
constexpr float kLifetime = 15.0f;

}  // namespace

void Bullet::Reflect(TypeBuilder<Bullet>& type) {
    type.Field("force", &Bullet::force)
        .Field("explodeParticles", &Bullet::explodeParticles)
        .Field("explodeSound", &Bullet::explodeSound);
}

void Bullet::OnStart() {
    const Vector3 launch = GetTransform().Right() * force;
    RequireComponent<Rigidbody2D>("Rigidbody2D").AddForce({launch.x, launch.y});
    GetObject().GetWorld().Destroy(GetObject(), kLifetime);
}

void Bullet::OnContactBegin(const Contact& contact) {
    // Several contacts may begin in one step; the first one bursts the bullet.
    if (GetObject().IsDestroyed()) return;
    if (!explodeParticles.empty() && ParticleManager::instance) {
        const Vector3 position = GetTransform().Position();
        const Vector2 hit = contact.pointCount > 0 ? contact.points[0] : Vector2{position.x, position.y};
        ParticleManager::instance->InstantiateParticles(explodeParticles, {hit.x, hit.y, 0.0f},
                                                        GetTransform().Rotation());
    }
    if (!explodeSound.empty() && AudioManager::instance) {
        AudioManager::instance->PlaySound(explodeSound, GetTransform().Position());
    }
    GetObject().Destroy();
}

}  // namespace leapling
