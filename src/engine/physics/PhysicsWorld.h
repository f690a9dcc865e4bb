#pragma once

#include "engine/render/RenderPoseSource.h"

#include "engine/math/Vector2.h"
#include "engine/physics/Affine2D.h"
#include "engine/physics/BodyPose.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class b2Body;
class b2Contact;
class b2DynamicTree;
class b2Fixture;
class b2World;

namespace leapling {

class Collider2D;
class Component;
class Engine;
class Rigidbody2D;
class SceneObject;
class Transform;

// The 2D physics of the scene, on Box2D. The engine calls Step once per fixed step, after the components' own
// physics steps: it hands moved transforms and changed designer values to Box2D, steps it, writes the bodies'
// poses back to their transforms and then delivers the contact and overlap callbacks gathered during the step.
// Box2D is never called from inside its own step, so callbacks may change anything.
//
// It is also where moving bodies are drawn: between their last two step poses, by how far the clock has got into
// the next step, so motion is smooth at any display rate.
class PhysicsWorld final : public RenderPoseSource {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    Vector2 Gravity() const;
    void SetGravity(Vector2 gravity);

    void Step();
    // RenderPoseSource: an object on (or under) a moving body, at its place between the last two steps.
    Vector3 RenderPosition(const Transform& transform) const override;
    // Puts bodies and colliders switched on since the last step into the world now; steps and queries do it
    // themselves.
    void Refresh();

    // The nearest collider on the ray from `origin` along `direction` within `distance`, on a layer of
    // `layerMask` (bit n for layer n). A ray that starts inside a collider hits it at distance 0. Triggers are
    // passed through unless `hitTriggers`.
    std::optional<RaycastHit> Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask = kAllLayers,
                                      bool hitTriggers = false);
    // Every collider on the ray, nearest first, each once.
    std::vector<RaycastHit> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask = kAllLayers,
                                       bool hitTriggers = false);
    // The mask of the named layers of the project; throws std::invalid_argument for an unknown name.
    int LayerMask(std::initializer_list<std::string_view> layerNames) const;
    // The same from a designer field that lists layer names.
    int LayerMask(const std::vector<std::string>& layerNames) const;
    // The same for a component's designer field, `field` ("Type.field"): an unknown name is a ContentError that
    // names the component's object and the field.
    int LayerMask(const Component& owner, const std::vector<std::string>& layerNames, const std::string& field) const;
    bool LayersCollide(int layerA, int layerB) const;

    // Moves on whenever what a query may find changes: a step, a body or collider entering, leaving or being
    // rebuilt, a body moved by game code, an object's layer. Equal revisions and equal rays give equal answers,
    // except for a collider's `isTrigger` changed by code, which counts from the next step (as for contacts).
    uint64_t Revision() const { return revision_; }
    // An object changed its layer: queries filter by the live layer, so they may answer differently.
    void NoteLayerChange() { ++revision_; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    class StepListener;

    using PairKey = std::pair<uint64_t, uint64_t>;
    struct Side {
        Collider2D* collider = nullptr;
        SceneObject* bodyObject = nullptr;  // the Rigidbody2D's object when it is not the collider's
    };
    // Two colliders touching through one or more pairs of fixtures.
    struct Pair {
        Side first;  // the lower serial
        Side second;
        int touchingFixtures = 0;
        bool trigger = false;
        bool announced = false;  // its begin callback went out
        uint64_t announcedStep = 0;
    };
    struct PendingEvent {
        bool begins = false;
        PairKey key;
        Contact contact;  // seen from the first side: the normal points from the first towards the second
    };

    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void SyncBodyToTransform(Rigidbody2D& body);

    // The transform's pose; one the physics cannot take is logged and the object put at the origin first.
    BodyPose UsablePose(Transform& transform);
    void CreateBody(Rigidbody2D& body);
    void Place(Collider2D& collider);
    void Build(Collider2D& collider, Rigidbody2D* owner);
    void Teardown(Collider2D& collider);
    void ApplyMass(Rigidbody2D& body);
    void ApplySettings(Rigidbody2D& body);
    void LockX(Rigidbody2D& body);
    Affine2D ColliderToBody(const Collider2D& collider, const b2Body& body) const;
    // The same for the collider's body, measured again only when the transform chain or the body moved.
    Affine2D MeasuredToBody(Collider2D& collider) const;
    void SyncIn();
    void SyncOut();
    void UpdateQueryProxies(b2Body& body);

    bool FixturesCollide(const b2Fixture& a, const b2Fixture& b) const;
    void OnFixturesTouch(b2Contact& contact);
    void OnFixturesPart(b2Contact& contact);
    void Dispatch();
    // Every pending event, or only the begins (the ends stay pending).
    void DeliverPending(bool beginsOnly);
    void DeliverPendingIfIdle();
    void Deliver(const PendingEvent& event);
    void DeliverStays();
    template <class Call>
    void DeliverToSide(const Side& side, Call call);

    void Cast(Vector2 origin, Vector2 direction, float distance, int layerMask, bool hitTriggers, bool all,
              std::vector<RaycastHit>& hits);
    bool Accepts(const Collider2D& collider, int layerMask, bool hitTriggers) const;

    Engine& engine_;
    std::array<uint32_t, 32> layerMasks_{};  // bit b of [a]: layers a and b collide
    std::unique_ptr<StepListener> listener_;
    std::unique_ptr<b2World> world_;
    // The non-chain shapes again, for queries: tile layers answer for themselves, so rays skip their many edges.
    std::unique_ptr<b2DynamicTree> queryTree_;
    b2Body* anchor_ = nullptr;  // the static body that frozen bodies are held to
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> unplaced_;  // switched on, waiting for Refresh to find their body
    std::vector<Collider2D*> outlines_;
    std::map<PairKey, Pair> pairs_;
    std::vector<PendingEvent> pending_;
    std::vector<float> scratchValues_;
    std::vector<RaycastHit> rayHits_;
    // The shapes near the ray being cast.
    std::vector<b2Fixture*> nearRay_;
    // The trigger pairs still overlapping, gathered by each step.
    std::vector<PairKey> stayingPairs_;
    uint64_t nextSerial_ = 1;
    uint64_t stepCount_ = 0;
    uint64_t revision_ = 0;
    int busy_ = 0;  // inside Refresh or Step: end callbacks of removed colliders wait for the dispatch
    bool needsRefresh_ = false;
    bool dispatching_ = false;
};

}  // namespace leapling
