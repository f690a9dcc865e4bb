/*
 * Checks a turret's setup once at the start, then turns frames into shots: a ready turret that is
 * automatic or sees its button go down shoots and begins a reload. Readiness is a flag that Shoot
 * neither reads nor sets, so a direct call fires even during a reload and starts none. Both ways
 * of firing share the muzzle index, so a shot by one moves the turn on for the other.
 */
#include "elements/Shooting.h"

#include "audio/AudioManager.h"
#include "audio/ParticleManager.h"
#include "engine/animation/Animator.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

#include <string>

namespace leapling {

void Shooting::Reflect(TypeBuilder<Shooting>& type) {
    type.Field("bulletPrefab", &Shooting::bulletPrefab)
        .Field("shotPositions", &Shooting::shotPositions)
        .Field("automatic", &Shooting::automatic)
        .Field("inputName", &Shooting::inputName)
        .Field("delay", &Shooting::delay)
        .Field("currentPosition", &Shooting::currentPosition)
        .Field("soundName", &Shooting::soundName)
        .Field("particleName", &Shooting::particleName)
        .Field("useAnimator", &Shooting::useAnimator)
        .State("ableToShoot", &Shooting::ableToShoot_)
        .Method("Shoot", &Shooting::Shoot);
}

void Shooting::OnStart() {
    // A turret that could not fire its first shot says so when the scene starts, not when it first fires.
    const SceneObject& turret = GetObject();
    if (shotPositions.empty()) throw turret.ContentProblem("Shooting.shotPositions", "the turret has no muzzle");
    for (const Ref<SceneObject>& muzzle : shotPositions) {
        if (!muzzle) throw turret.ContentProblem("Shooting.shotPositions", "a muzzle names no object");
    }
    // Valid indices run from 0 to one less than the muzzle count: with three muzzles 2 passes,
    // while 3 and -1 are refused.
    if (currentPosition < 0 || currentPosition >= static_cast<int>(shotPositions.size())) {
        throw turret.ContentProblem("Shooting.currentPosition",
                                    "muzzle " + std::to_string(currentPosition) + " does not exist (the turret has " +
                                        std::to_string(shotPositions.size()) + ")");
    }
    if (bulletPrefab.empty()) throw turret.ContentProblem("Shooting.bulletPrefab", "the turret has no bullet");
    // The prefab is fetched only to see whether that throws; the result is dropped and each shot
    // fetches it again.
    try {
        GetEngine().GetContent().GetPrefab(bulletPrefab);
    } catch (const ContentError& error) {
        // A bullet prefab that is there but broken names its own file.
        if (!error.File().empty()) throw;
        // With no file named, the error is raised anew against this turret's field, keeping the
        // original text.
        throw turret.ContentProblem("Shooting.bulletPrefab", error.what());
    }
}

void Shooting::OnFrame() {
    if (!ableToShoot_) return;
    // An automatic turret never asks for the button, and an empty name is never looked up.
    if (automatic || (!inputName.empty() && GetEngine().GetInput().ButtonDown(inputName))) {
        Shoot();
        StartRoutine(Delay());
    }
}

void Shooting::Shoot() {
    // The start checked the muzzles; one destroyed since has no place to fire from.
    if (currentPosition < 0 || currentPosition >= static_cast<int>(shotPositions.size())) return;
    const Ref<SceneObject>& next = shotPositions[static_cast<size_t>(currentPosition)];
    if (!next) return;
    const Transform& muzzle = next->GetTransform();

    Engine& engine = GetEngine();
    if (!soundName.empty() && AudioManager::instance) {
        AudioManager::instance->PlaySound(soundName, GetTransform().Position());
    }
    if (!particleName.empty()) ParticleManager::SpawnAt(particleName, muzzle);
    // Position and rotation are read at the moment of the shot, so a muzzle that moves or turns
    // aims the next bullet.
    engine.Instantiate(engine.GetContent().GetPrefab(bulletPrefab), muzzle.Position(), muzzle.Rotation());
    // The muzzles fire in turn and the cycle repeats.
    if (++currentPosition > static_cast<int>(shotPositions.size()) - 1) currentPosition = 0;
    // A missing animator costs only the animation; the bullet is already out by now.
    if (useAnimator) {
        if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("Shoot");
    }
}

// The flag is the whole reload: OnFrame returns early until the wait ends and sets it again.
Routine Shooting::Delay() {
    ableToShoot_ = false;
    co_await WaitSeconds{delay};
    ableToShoot_ = true;
}

}  // namespace leapling
