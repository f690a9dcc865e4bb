/*
 * Exposes the pad's settings and plays its sound by name when a throw is prepared.
 */
#include "elements/Jumper.h"

#include "audio/AudioManager.h"

namespace leapling {

void Jumper::Reflect(TypeBuilder<Jumper>& type) {
    type.Field("force", &Jumper::force).Field("soundName", &Jumper::soundName).Method("PlaySound", &Jumper::PlaySound);
}

void Jumper::PlaySound() { AudioManager::Play(soundName); }

}  // namespace leapling
