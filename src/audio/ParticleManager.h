#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>
#include <string_view>
#include <vector>

namespace leapling {

class Transform;

// One named effect of the designers' list: the prefab to copy, which plays and removes itself.
struct Particle {
    std::string name;
    std::string prefab;

    template <class Fields>
    static void Reflect(Fields& fields) {
        fields.Field("name", &Particle::name).Field("prefab", &Particle::prefab);
    }
};

// Spawns named visual effects where gameplay asks for them, unless the player switched effects off.
class ParticleManager : public Component {
public:
    // The manager created last.
    inline static Ref<ParticleManager> instance;

    std::vector<Particle> particles;

    static void Reflect(TypeBuilder<ParticleManager>& type);

    void OnCreate() override;

    // One copy of the first effect of that name, at the top of the scene. An empty name spawns nothing.
    void InstantiateParticles(std::string_view particleName, const Vector3& position, const Quaternion& rotation);

    // Spawns an effect at a transform's position and rotation through the scene's spawner, if there is one.
    static void SpawnAt(std::string_view particleName, const Transform& where);
};

}  // namespace leapling
