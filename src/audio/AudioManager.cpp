/*
 * Plays listed sounds by name and records each one played as a "sound" event with its frame
 * number. Creation gives every list entry its own audio source, which flat plays restart and the
 * pitch and volume setters adjust. Positional plays leave that source alone and put a temporary
 * object in the world instead.
 */
#include "audio/AudioManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace leapling {

namespace {

// Positional one-shots are heard from this distance at full volume, out to Volume × this.
constexpr float kOneShotMinDistance = 2.0f;
constexpr float kOneShotReachPerVolume = 15.0f;

}  // namespace

void AudioManager::Reflect(TypeBuilder<AudioManager>& type) {
    type.SingleInstance().Field("Sounds", &AudioManager::Sounds);
}

void AudioManager::OnCreate() {
    // A manager that fails the claim stops here, before it adds sources or starts any sound.
    if (!ClaimSingleInstance(instance)) return;
    for (Sound& sound : Sounds) {
        AudioSource& source = GetObject().AddComponent<AudioSource>();
        source.playOnCreation = false;
        source.clip = sound.Clip;
        source.volume = sound.Volume;
        source.pitch = sound.Pitch;
        source.loop = sound.Loop;
        // Must be set before PlaySound below, which gives up on a sound without a source.
        sound.Source = &source;
        if (sound.PlayOnAwake) PlaySound(sound.Name);
    }
}

Sound* AudioManager::Find(std::string_view name) {
    for (Sound& sound : Sounds) {
        if (sound.Name == name) return &sound;
    }
    return nullptr;
}

void AudioManager::Record(std::string_view name, std::optional<Vector3> position) {
    Engine& engine = GetEngine();
    engine.GetEvents().Record({engine.GetTime().FrameCount(), "sound", std::string(name), position, {}});
}

void AudioManager::PlaySound(std::string_view name) {
    Sound* sound = Find(name);
    // Returning before the record keeps unknown names out of the events.
    if (sound == nullptr || !sound->Source) return;
    sound->Source->Play();
    Record(name, std::nullopt);
}

void AudioManager::PlaySound(std::string_view name, const Vector3& position) {
    Sound* sound = Find(name);
    if (sound == nullptr) return;
    World& world = GetEngine().GetWorld();
    SceneObject& object = world.CreateObject("Spatial Sound (One Shot)");
    object.GetTransform().SetPosition(position);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.playOnCreation = false;
    source.volume = sound->Volume;
    source.spatialBlend = 1.0f;
    source.minDistance = kOneShotMinDistance;
    // The reach shrinks with the volume: 0.5 is heard out to 7.5 units.
    source.maxDistance = sound->Volume * kOneShotReachPerVolume;
    source.clip = sound->Clip;
    source.loop = false;
    source.spread = 0.0f;
    source.Play();
    // The extra second lets the clip finish before its object goes: a clip of 0.4 seconds keeps it
    // for 1.4.
    world.Destroy(object, static_cast<float>(source.ClipLength()) + 1.0f);
    Record(name, position);
}

void AudioManager::Play(std::string_view name) {
    if (instance) instance->PlaySound(name);
}

void AudioManager::SetPitch(std::string_view name, float pitch) {
    Sound* sound = Find(name);
    if (sound != nullptr && sound->Source) sound->Source->pitch = pitch;
}

// Changes only the live source; positional plays still take their volume from the list.
void AudioManager::SetVolume(std::string_view name, float volume) {
    Sound* sound = Find(name);
    if (sound != nullptr && sound->Source) sound->Source->volume = volume;
}

}  // namespace leapling
