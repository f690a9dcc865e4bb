/*
 * Builds elements in code so that tests can choose their numbers. Each Add method has Place create
 * a named, tagged and layered object, then adds colliders and behaviour and fills in the fields
 * before the next frame runs. The order of colliders matters where element code takes the first
 * one. The returned reference, to the object or its main component, lets a test adjust it further.
 */
#include "elements/ElementTestScene.h"

#include "audio/AudioManager.h"
#include "audio/ParticleManager.h"
#include "elements/CrackingBlock.h"
#include "elements/Fan.h"
#include "elements/JumpOrb.h"
#include "elements/Jumper.h"
#include "elements/MovingPlatform.h"
#include "engine/animation/Animator.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace leapling::test {

namespace {

// The object gets no parent, so position and angle are world values. The angle is in degrees about
// z and counterclockwise: 90 turns the up axis to -x. The layer is given by name and looked up in
// the project's settings.
SceneObject& Place(Engine& engine, const std::string& name, Vector2 position, float degrees, const std::string& tag,
                   const std::string& layer) {
    SceneObject& object = engine.GetWorld().CreateObject(name);
    object.SetTag(tag);
    object.SetLayer(engine.GetProject().LayerIndex(layer));
    object.GetTransform().SetPosition(Vector3{position});
    object.GetTransform().SetEulerAngles({0.0f, 0.0f, degrees});
    return object;
}

// Every call adds another box behind the colliders already present. Size and offset are in the
// object's own frame, so they turn with it.
BoxCollider2D& AddTrigger(SceneObject& object, Vector2 size, Vector2 offset = {}) {
    auto& box = object.AddComponent<BoxCollider2D>();
    box.isTrigger = true;
    box.size = size;
    box.offset = offset;
    return box;
}

}  // namespace

SceneObject& ElementTestScene::AddPad(const std::string& name, Vector2 position, float degrees, float force,
                                      const std::string& sound) {
    SceneObject& pad = Place(GetEngine(), name, position, degrees, "Jumper", "Default");
    AddTrigger(pad, {1.0f, 0.6f});
    pad.AddComponent<Animator>().SetController("elements/Jumper");
    auto& jumper = pad.AddComponent<Jumper>();
    // Force and sound are set after the component is added, so they replace its defaults before
    // the first overlap.
    jumper.force = force;
    jumper.soundName = sound;
    return pad;
}

SceneObject& ElementTestScene::AddCrate(const std::string& name, Vector2 position) {
    SceneObject& crate = Place(GetEngine(), name, position, 0.0f, "Untagged", "Player");
    // Without gravity or rotation, a crate's velocity changes only through what the test applies
    // to it, and expected values can be compared directly.
    auto& body = crate.AddComponent<Rigidbody2D>();
    body.gravityScale = 0.0f;
    body.freezeRotation = true;
    crate.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
    return crate;
}

Fan& ElementTestScene::AddFan(Vector2 position, float degrees, float force) {
    SceneObject& object = Place(GetEngine(), "Fan", position, degrees, "Fan", "Trigger");
    // The box is 4 high with its centre at 1.5, so it spans from 1.5 - 2 = -0.5 to 1.5 + 2 = 3.5
    // along the fan's up axis.
    AddTrigger(object, {2.0f, 4.0f}, {0.0f, 1.5f});
    auto& fan = object.AddComponent<Fan>();
    fan.force = force;
    return fan;
}

SceneObject& ElementTestScene::AddWater(const std::string& name, Vector2 centre, Vector2 size) {
    SceneObject& water = Place(GetEngine(), name, centre, 0.0f, "Water", "Water");
    // With no offset the volume is centred on the object: a size of 4 x 2 at the origin covers x
    // from -2 to 2 and y from -1 to 1.
    AddTrigger(water, size);
    return water;
}

JumpOrb& ElementTestScene::AddOrb(Vector2 position) {
    World& world = GetEngine().GetWorld();
    SceneObject& object = Place(GetEngine(), "JumpOrb", position, 0.0f, "Untagged", "Trigger");
    object.AddComponent<SpriteRenderer>();
    object.AddComponent<Animator>().SetController("elements/JumpOrb");
    auto& collider = object.AddComponent<CircleCollider2D>();
    collider.isTrigger = true;
    collider.radius = 0.4f;
    auto& orb = object.AddComponent<JumpOrb>();
    // Plain child objects are enough here, because the tests only read whether they are active.
    orb.particles = &world.CreateObject("Particles", &object.GetTransform());
    orb.light = &world.CreateObject("Light", &object.GetTransform());
    return orb;
}

MovingPlatform& ElementTestScene::AddPlatform(const std::string& name, Vector2 position, float speed) {
    SceneObject& object = Place(GetEngine(), name, position, 0.0f, "MovingPlatform", "Ground");
    object.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
    object.AddComponent<BoxCollider2D>().size = {3.0f, 0.5f};
    // The solid box ends 0.25 above the centre. This volume spans 0.5 - 0.25 = 0.25 to 0.75, so it
    // starts right at that surface, and it is 0.05 shorter at either end.
    AddTrigger(object, {2.9f, 0.5f}, {0.0f, 0.5f});
    auto& platform = object.AddComponent<MovingPlatform>();
    platform.speed = speed;
    platform.wallLayerMask = {"Ground"};
    return platform;
}

CrackingBlock& ElementTestScene::AddCrackingBlock(const std::string& name, Vector2 position, float respawnTime) {
    SceneObject& object = Place(GetEngine(), name, position, 0.0f, "CrackingBlock", "Ground");
    object.AddComponent<BoxCollider2D>().size = {1.0f, 1.0f};
    // The state machine moves the child by the name "Sprite", so that name must stay. The collider
    // is on the parent and keeps still.
    GetEngine().GetWorld().CreateObject("Sprite", &object.GetTransform()).AddComponent<SpriteRenderer>();
    object.AddComponent<Animator>().SetController("elements/CrackingBlock");
    auto& block = object.AddComponent<CrackingBlock>();
    block.respawnTime = respawnTime;
    return block;
}

void ElementTestScene::AddSoundsAndEffects(const std::vector<std::string>& sounds,
                                           const std::vector<Particle>& effects) {
    World& world = GetEngine().GetWorld();
    // The sound player makes its sources when it is created, so its list goes in while its object is inactive.
    SceneObject& audioObject = world.CreateObject("AudioManager");
    audioObject.SetActive(false);
    auto& audio = audioObject.AddComponent<AudioManager>();
    // Only the name is set; the other fields of a sound keep their defaults. An empty list gives a
    // player that knows no sounds.
    for (const std::string& sound : sounds) audio.Sounds.emplace_back().Name = sound;
    audioObject.SetActive(true);

    world.CreateObject("ParticleManager").AddComponent<ParticleManager>().particles = effects;
}

}  // namespace leapling::test
