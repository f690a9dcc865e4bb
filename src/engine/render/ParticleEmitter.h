#pragma once

#include "engine/content/Sprite.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeBuilder.h"

#include <vector>

namespace leapling {

// A particle effect. Playing emits `burstCount` particles at once and `rateOverTime` per second for `duration`
// seconds (for ever when looping). Particles leave the object's position along its up axis, turned by up to
// half of `spreadAngle` degrees either way, fall with `gravity` (world units per second squared), and blend
// size and colour from start to end over their lifetime. Particles live in world space: moving the object
// later does not carry them. A finished effect that does not loop destroys its object, so instantiating an
// effect prefab is all a caller does. Directions come from the engine's seeded random generator.
class ParticleEmitter : public Component {
public:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0.0f;
    };

    int burstCount = 10;
    float rateOverTime = 0.0f;
    float duration = 1.0f;
    bool loop = false;
    float lifetime = 1.0f;
    float startSpeed = 3.0f;
    float spreadAngle = 360.0f;
    float gravity = 0.0f;
    float startSize = 0.25f;
    float endSize = 0.0f;
    Color startColor;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    // Empty: plain squares.
    Sprite sprite;
    bool playOnCreate = true;
    int sortingOrder = 0;

    static void Reflect(TypeBuilder<ParticleEmitter>& type);

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Size and colour of a particle at its age.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;

    void OnCreate() override;
    void OnFrame() override;

private:
    void Emit(int count);

    std::vector<Particle> particles_;
    float elapsed_ = 0.0f;
    float pendingEmission_ = 0.0f;
    bool playing_ = false;
    bool played_ = false;
};

}  // namespace leapling
