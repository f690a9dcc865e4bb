/*
 * Turns an effect name into a prefab copy in the scene through a linear search of the particle
 * list, with the static entry point passing through `instance` to the same search.
 */
#include "audio/ParticleManager.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "shell/UserInterface.h"

namespace leapling {

void ParticleManager::Reflect(TypeBuilder<ParticleManager>& type) {
    type.SingleInstance();
    type.Field("particles", &ParticleManager::particles);
}

void ParticleManager::OnCreate() { instance = this; }

// Hands over only the pose at the moment of the call, so the effect is not tied to `where`
// afterwards.
void ParticleManager::SpawnAt(std::string_view particleName, const Transform& where) {
    if (instance) instance->InstantiateParticles(particleName, where.Position(), where.Rotation());
}

void ParticleManager::InstantiateParticles(std::string_view particleName, const Vector3& position,
                                           const Quaternion& rotation) {
    if (particleName.empty()) return;
    // With no interface present there is no setting to read, and effects stay on.
    if (UserInterface::instance && !UserInterface::instance->particles) return;
    // A name missing from the list falls through and spawns nothing, silently.
    for (const Particle& particle : particles) {
        if (particle.name != particleName) continue;
        Engine& engine = GetEngine();
        engine.Instantiate(engine.GetContent().GetPrefab(particle.prefab), position, rotation);
        return;
    }
}

}  // namespace leapling
