/*
 * Simulates one emitter's particles. Play restarts the clock and emits the burst; OnFrame ages and
 * moves the living particles, then turns elapsed time into new ones through Emit, and destroys the
 * object when a finished effect has none left. SizeOf and ColorOf blend by age without changing
 * anything.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/Engine.h"
#include "engine/math/Interpolation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace leapling {
namespace {

// What content may ask of one emitter: at most kMaxBurst + kMaxRate × kMaxLifetime particles alive, each at most
// kMaxSize units across.
constexpr double kMaxBurst = 1000.0;
constexpr double kMaxRate = 1000.0;
constexpr double kMaxLifetime = 60.0;
constexpr double kMaxSize = 100.0;

}  // namespace

void ParticleEmitter::Reflect(TypeBuilder<ParticleEmitter>& type) {
    type.Field("burstCount", &ParticleEmitter::burstCount, {0.0, kMaxBurst})
        .Field("rateOverTime", &ParticleEmitter::rateOverTime, {0.0, kMaxRate})
        .Field("duration", &ParticleEmitter::duration, {0.0, 3600.0})
        .Field("loop", &ParticleEmitter::loop)
        .Field("lifetime", &ParticleEmitter::lifetime, {0.0, kMaxLifetime})
        .Field("startSpeed", &ParticleEmitter::startSpeed)
        .Field("spreadAngle", &ParticleEmitter::spreadAngle)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("startSize", &ParticleEmitter::startSize, {0.0, kMaxSize})
        .Field("endSize", &ParticleEmitter::endSize, {0.0, kMaxSize})
        .Field("startColor", &ParticleEmitter::startColor)
        .Field("endColor", &ParticleEmitter::endColor)
        .Field("sprite", &ParticleEmitter::sprite)
        .Field("playOnCreate", &ParticleEmitter::playOnCreate)
        .Field("sortingOrder", &ParticleEmitter::sortingOrder)
        .State("playing", &ParticleEmitter::playing_)
        .Method("Play", &ParticleEmitter::Play)
        .Method("Stop", &ParticleEmitter::Stop);
}

void ParticleEmitter::OnCreate() {
    if (playOnCreate) Play();
}

// Particles still alive from an earlier run are kept, so playing again adds a new burst to them.
void ParticleEmitter::Play() {
    playing_ = true;
    // Stays set from here on. Without it, an effect that is yet to be played would have no
    // particles and destroy its object on its first frame.
    played_ = true;
    elapsed_ = 0.0f;
    pendingEmission_ = 0.0f;
    Engine& engine = GetEngine();
    engine.GetEvents().Record(
        {engine.GetTime().FrameCount(), "particles", GetObject().Name(), GetTransform().Position(), {}});
    Emit(burstCount);
}

// Only ends the emission: living particles finish their lives, after which an effect that does not
// loop destroys its object.
void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::Emit(int count) {
    // Most frames of a slow stream emit nothing: the emitter's place is not worth working out for them.
    if (count <= 0) return;
    Random& random = GetEngine().GetRandom();
    const Vector2 origin = GetTransform().Position().XY();
    const Vector2 up = GetTransform().Up().XY();
    // Half the spread in radians: 360 degrees gives a turn between -pi and pi, so any direction.
    const float half = spreadAngle * 0.5f * std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i < count; ++i) {
        const float turn = random.Range(-half, half);
        const Vector2 direction{up.x * std::cos(turn) - up.y * std::sin(turn),
                                up.x * std::sin(turn) + up.y * std::cos(turn)};
        particles_.push_back({origin, direction * startSpeed, 0.0f});
    }
}

void ParticleEmitter::OnFrame() {
    const float dt = GetEngine().GetTime().DeltaTime();
    for (Particle& particle : particles_) {
        particle.age += dt;
        particle.velocity.y -= gravity * dt;
        particle.position += particle.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& particle) { return particle.age >= lifetime; });

    if (playing_) {
        // A run that ends within this frame emits only for what is left of it: with duration 1,
        // 0.99 elapsed and a 0.016 step, that is 0.01 seconds.
        const float emitting = loop ? dt : std::clamp(duration - elapsed_, 0.0f, dt);
        elapsed_ += dt;
        // The fraction of a particle is carried over: 50 per second at 0.016 seconds adds 0.8, so
        // the first frame emits none and the second, at 1.6, emits one and keeps 0.6.
        pendingEmission_ += rateOverTime * emitting;
        const int due = static_cast<int>(pendingEmission_);
        pendingEmission_ -= static_cast<float>(due);
        Emit(due);
        if (!loop && elapsed_ >= duration) playing_ = false;
    }
    if (played_ && !playing_ && !loop && particles_.empty()) GetObject().Destroy();
}

// The floor under the lifetime avoids dividing by zero when it is 0.
float ParticleEmitter::SizeOf(const Particle& particle) const {
    return Lerp(startSize, endSize, std::clamp(particle.age / std::max(lifetime, 1e-6f), 0.0f, 1.0f));
}

Color ParticleEmitter::ColorOf(const Particle& particle) const {
    return Lerp(startColor, endColor, std::clamp(particle.age / std::max(lifetime, 1e-6f), 0.0f, 1.0f));
}

}  // namespace leapling
