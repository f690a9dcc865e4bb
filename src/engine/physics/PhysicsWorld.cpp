#include "engine/physics/PhysicsWorld.h"

#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"

#include <box2d/box2d.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace leapling {
namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;
// A collider's map into its body's space that moved by more than rounding was changed by the game.
constexpr float kShapeTolerance = 1e-4f;

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    // Dynamic leaves the switch to land here, so a value outside the enum would also give a
    // dynamic body.
    return b2_dynamicBody;
}

// The turn of the object's x axis in the play plane; for a mirrored object too.
float PlaneAngle(const Transform& transform) {
    const Vector3 right = transform.Right();
    return std::atan2(right.y, right.x);
}

BodyPose PoseOf(const Transform& transform) {
    return {transform.Position(), transform.Rotation(), PlaneAngle(transform)};
}

// Empty when Box2D can take the transform's place and turn; otherwise what is wrong with them.
std::string PoseProblem(const Transform& transform) {
    const Vector3 position = transform.Position();
    if (std::string problem = PhysicsLimits::Check(position.XY(), PhysicsLimits::kMaxLength); !problem.empty()) {
        return "its position " + problem;
    }
    const Quaternion rotation = transform.Rotation();
    // One NaN or infinite component makes the whole sum non-finite, so a single test covers all
    // four.
    if (!std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) return "its rotation is not a number";
    return {};
}

// Puts the body where its transform is when game code moved the transform since the last sync. A place the
// physics cannot take is refused: logged, and the object put back where its body is.
bool FollowTransform(b2Body& body, BodyPose& pose, Transform& transform, Engine& engine) {
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    // The comparison is exact because pose holds what the transform itself returned at the last
    // sync. A change of z alone counts as a move too.
    if (position == pose.position && rotation == pose.rotation) return false;
    if (const std::string problem = PoseProblem(transform); !problem.empty()) {
        engine.Log("'" + transform.Owner().Name() + "' was moved where the physics cannot follow: " + problem +
                   "; it stays where it was");
        transform.SetPosition(pose.position);
        transform.SetRotation(pose.rotation);
        return false;
    }
    // The angle is measured anew only after a turn. atan2 gives at most half a turn either way,
    // while a body's angle keeps counting: a body at 370 degrees that was merely moved would
    // otherwise jump to 10.
    const float angle = rotation == pose.rotation ? pose.angle : PlaneAngle(transform);
    body.SetTransform({position.x, position.y}, angle);
    body.SetAwake(true);
    // Whatever rested on it must notice it went.
    for (b2ContactEdge* edge = body.GetContactList(); edge != nullptr; edge = edge->next) edge->other->SetAwake(true);
    pose = {position, rotation, angle};
    return true;
}

// Writes the body's motion in the step to its transform; a turn of the body turns the object about z by as much.
// When a parent body has already moved the transform in this sync (an object riding a platform), the body's own
// motion goes on top of that instead of putting the object back where the body alone took it; true then, and the
// body must be put where its transform now is.
bool MoveTransform(const b2Body& body, BodyPose& pose, Transform& transform) {
    const b2Vec2 position = body.GetPosition();
    const float angle = body.GetAngle();
    if (position.x == pose.position.x && position.y == pose.position.y && angle == pose.angle) return false;
    const Vector3 current = transform.Position();
    const bool carried = current != pose.position || transform.Rotation() != pose.rotation;
    if (carried) {
        transform.SetPosition(current + Vector3{position.x - pose.position.x, position.y - pose.position.y, 0.0f});
    } else {
        transform.SetPosition({position.x, position.y, pose.position.z});
    }
    if (angle != pose.angle) {
        const float turn = (angle - pose.angle) * kDegreesPerRadian;
        transform.SetRotation(Quaternion::AngleAxis(turn, {0.0f, 0.0f, 1.0f}) * transform.Rotation());
    }
    // Carried, the pose stays the body's own, so that the body follows the transform.
    pose = {carried ? Vector3{position.x, position.y, current.z} : transform.Position(), transform.Rotation(), angle};
    return carried;
}

}  // namespace

// Box2D's hooks into the step: they only record, never call game code.
class PhysicsWorld::StepListener final : public b2ContactListener, public b2ContactFilter {
public:
    explicit StepListener(PhysicsWorld& physics) : physics_(physics) {}
    void BeginContact(b2Contact* contact) override { physics_.OnFixturesTouch(*contact); }
    void EndContact(b2Contact* contact) override { physics_.OnFixturesPart(*contact); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return physics_.FixturesCollide(*a, *b); }

private:
    PhysicsWorld& physics_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      listener_(std::make_unique<StepListener>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      queryTree_(std::make_unique<b2DynamicTree>()) {
    const ProjectSettings& project = engine.GetProject();
    for (int a = 0; a < ProjectSettings::kLayerCount; ++a) {
        for (int b = 0; b < ProjectSettings::kLayerCount; ++b) {
            // Bit b of row a says whether the two layers collide: a layer 0 that meets layers 0
            // and 3 gets the row 1 + 8 = 9.
            if (project.LayersCollide(a, b)) layerMasks_[static_cast<size_t>(a)] |= 1u << b;
        }
    }
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    const b2BodyDef anchor;
    // A default definition makes a static body. It has no fixtures and serves as the fixed end of
    // the joints that LockX creates.
    anchor_ = world_->CreateBody(&anchor);
}

PhysicsWorld::~PhysicsWorld() {
    // Detached first, so that nothing Box2D does while the world is being destroyed can call into
    // a half-destroyed PhysicsWorld.
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

Vector2 PhysicsWorld::Gravity() const { return FromBox2D(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 gravity) { world_->SetGravity(ToBox2D(gravity)); }

namespace {

// Gathers layer names into a bit mask: layers 2 and 5 give 4 + 32 = 36. A repeated name changes
// nothing, an empty list gives 0, which matches no layer, and an unknown name throws.
template <class Names>
int MaskOf(const ProjectSettings& project, const Names& layerNames) {
    uint32_t mask = 0;
    for (std::string_view name : layerNames) {
        const int layer = project.LayerIndex(name);
        if (layer < 0) throw std::invalid_argument("unknown layer \"" + std::string(name) + "\"");
        mask |= 1u << layer;
    }
    // The cast keeps the bits as they are; Accepts goes back to unsigned before it shifts.
    return static_cast<int>(mask);
}

}  // namespace

int PhysicsWorld::LayerMask(std::initializer_list<std::string_view> layerNames) const {
    return MaskOf(engine_.GetProject(), layerNames);
}

int PhysicsWorld::LayerMask(const std::vector<std::string>& layerNames) const {
    return MaskOf(engine_.GetProject(), layerNames);
}

int PhysicsWorld::LayerMask(const Component& owner, const std::vector<std::string>& layerNames,
                            const std::string& field) const {
    try {
        return LayerMask(layerNames);
    } catch (const std::invalid_argument& error) {
        throw owner.GetObject().ContentProblem(field, error.what());
    }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    // The shift binds tighter than the &, so this picks bit layerB of row layerA. A bad layerA
    // throws from at(), but layerB is used as a shift count unchecked and must be a real layer.
    return (layerMasks_.at(static_cast<size_t>(layerA)) >> layerB & 1u) != 0;
}

bool PhysicsWorld::FixturesCollide(const b2Fixture& a, const b2Fixture& b) const {
    // Compares the layers as last built, not the objects' current ones. SyncIn updates builtLayer_
    // and refilters together, so the answer does not change in the middle of a step.
    return LayersCollide(ColliderOf(a).builtLayer_, ColliderOf(b).builtLayer_);
}

// --- Bodies and colliders entering and leaving the world ---

void PhysicsWorld::Add(Rigidbody2D& body) {
    // Only queued here: the Box2D body is created in Refresh, so body_ stays null until the next
    // step or query.
    bodies_.push_back(&body);
    // Colliders already in the world on its object or under it move onto it.
    const Transform& root = body.GetTransform();
    for (Collider2D* collider : colliders_) {
        const Transform& at = collider->GetTransform();
        // Queued even if a nearer Rigidbody2D carries it already; Place searches for the owner
        // again and leaves a collider with the right one alone.
        if (&at == &root || at.IsDescendantOf(root)) unplaced_.push_back(collider);
    }
    needsRefresh_ = true;
}

void PhysicsWorld::Remove(Rigidbody2D& body) {
    // While busy_ is raised, the end events that Teardown causes are only recorded. They are
    // delivered at the bottom, when lists and pointers agree again.
    ++busy_;
    ++revision_;
    for (Collider2D* collider : colliders_) {
        if (collider->rigidbody_ != &body) continue;
        Teardown(*collider);
        unplaced_.push_back(collider);  // static from now on, unless a body further up takes it
        needsRefresh_ = true;
    }
    // The colliders were torn down first: destroying the body destroys its remaining fixtures, and
    // their fixtures_ would be left dangling.
    if (body.body_ != nullptr) world_->DestroyBody(body.body_);  // its joint goes with it
    body.body_ = nullptr;
    body.xLock_ = nullptr;
    std::erase(bodies_, &body);
    --busy_;
    DeliverPendingIfIdle();
}

void PhysicsWorld::Add(Collider2D& collider) {
    // A collider gets a fresh serial each time it enters, so a pair left over from its last stay
    // cannot be mistaken for a new one.
    collider.serial_ = nextSerial_++;
    colliders_.push_back(&collider);
    unplaced_.push_back(&collider);
    needsRefresh_ = true;
}

void PhysicsWorld::Remove(Collider2D& collider) {
    ++busy_;
    // Ends the collider's contacts, which are then reported from the bottom of this method. When a
    // callback made this call, they wait for the delivery already running, and that still uses the
    // pointer to this collider; it must be alive until then.
    Teardown(collider);
    std::erase(colliders_, &collider);
    std::erase(unplaced_, &collider);
    --busy_;
    DeliverPendingIfIdle();
}

void PhysicsWorld::Refresh() {
    if (!needsRefresh_) return;
    // Cleared before the work starts, so that a component added meanwhile asks for another
    // refresh.
    needsRefresh_ = false;
    ++busy_;
    // Bodies come before colliders, because Place passes over a Rigidbody2D that has no Box2D body
    // yet.
    for (Rigidbody2D* body : bodies_) {
        if (body->body_ == nullptr) CreateBody(*body);
    }
    std::vector<Collider2D*> waiting;
    // Swapped out, so the loop below runs over a list that nobody else adds to.
    waiting.swap(unplaced_);
    for (Collider2D* collider : waiting) Place(*collider);
    --busy_;
    DeliverPendingIfIdle();
}

void PhysicsWorld::Place(Collider2D& collider) {
    Rigidbody2D* owner = nullptr;
    // Climbs from the collider's own object to the root and stops at the first Rigidbody2D with a
    // live body. One that has left the world has a null body_ and is skipped, so a body further up
    // can take the collider.
    for (const Transform* at = &collider.GetTransform(); at != nullptr && owner == nullptr; at = at->Parent()) {
        for (const auto& component : at->Owner().Components()) {
            auto* body = dynamic_cast<Rigidbody2D*>(component.get());
            if (body != nullptr && body->body_ != nullptr) {
                owner = body;
                break;
            }
        }
    }
    if (collider.IsInWorld()) {
        // Covers a collider that was queued twice, or whose nearest body did not change: its
        // shapes and running contacts stay untouched.
        if (collider.rigidbody_ == owner) return;
        Teardown(collider);
    }
    Build(collider, owner);
}

BodyPose PhysicsWorld::UsablePose(Transform& transform) {
    // A newcomer has no earlier pose to return to, unlike in FollowTransform, so a place that
    // cannot be used becomes the origin. Depth is kept.
    if (const std::string problem = PoseProblem(transform); !problem.empty()) {
        engine_.Log("'" + transform.Owner().Name() + "' enters the physics where it cannot be: " + problem +
                    "; it is put at the origin");
        transform.SetPosition({0.0f, 0.0f, transform.Position().z});
        transform.SetRotation(Quaternion());
    }
    return PoseOf(transform);
}

void PhysicsWorld::CreateBody(Rigidbody2D& body) {
    ++revision_;
    body.pose_ = UsablePose(body.GetTransform());
    b2BodyDef def;
    def.position.Set(body.pose_.position.x, body.pose_.position.y);
    def.angle = body.pose_.angle;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
    body.body_ = world_->CreateBody(&def);
    // Set here as well as in ApplySettings, which takes a new line only when the freeze is
    // switched on. A body that re-enters with the freeze already in applied_ would otherwise be
    // pulled to its old x.
    body.frozenX_ = def.position.x;
    ApplySettings(body);
    // Velocities follow ApplySettings because the definition above makes a static body, and Box2D
    // ignores a velocity given to one of those.
    body.body_->SetLinearVelocity(ToBox2D(body.velocity_));
    body.body_->SetAngularVelocity(body.angularVelocity_ / kDegreesPerRadian);
}

void PhysicsWorld::ApplySettings(Rigidbody2D& body) {
    ++revision_;
    const Rigidbody2D::Settings wanted = body.CurrentSettings();
    const std::array<ValueProblem, 4> problems = body.SettingProblems();
    // The index ties a setting to its entry in SettingProblems: 0 gravity scale, 1 drag, 2 angular
    // drag, 3 mass. The two orders must stay the same.
    auto checked = [&](size_t index, float value, float fallback) {
        const ValueProblem& problem = problems[index];
        if (problem.problem.empty()) return value;
        engine_.Log("Rigidbody2D on '" + body.GetObject().Name() + "': " + problem.field + " " + problem.problem +
                    "; using " + std::to_string(fallback));
        return fallback;
    };
    b2Body& b = *body.body_;
    if (b.GetType() != ToBox2D(wanted.bodyType)) b.SetType(ToBox2D(wanted.bodyType));
    b.SetGravityScale(checked(0, wanted.gravityScale, 1.0f));
    b.SetLinearDamping(checked(1, wanted.drag, 0.0f));
    b.SetAngularDamping(checked(2, wanted.angularDrag, 0.0f));
    b.SetFixedRotation(wanted.freezeRotation);
    // The line is taken only when the freeze goes from off to on, so changing another setting does
    // not shift it. This has to run before applied_ is overwritten.
    if (wanted.freezePositionX && !body.applied_.freezePositionX) body.frozenX_ = b.GetPosition().x;
    // Stores what was asked for, even where a fallback was used. SyncIn compares against this, so
    // a value beyond its limit is not applied and logged again on each step.
    body.applied_ = wanted;
    body.appliedMass_ = checked(3, wanted.mass, 1.0f);
    // ApplyMass and LockX both look at the body's type, so they come after SetType.
    ApplyMass(body);
    LockX(body);
    b.SetAwake(true);
}

// A wheel joint along y to the anchor: the solver treats the frozen axis as immovable, so a push is met as by a
// wall instead of being undone after the step. The step still resets x exactly, as the solver is not exact.
void PhysicsWorld::LockX(Rigidbody2D& body) {
    // Any old joint goes first, so the method can be called again after a move, a type change or
    // an unfreeze without leaving two joints behind.
    if (body.xLock_ != nullptr) world_->DestroyJoint(body.xLock_);
    body.xLock_ = nullptr;
    if (!body.applied_.freezePositionX || body.body_->GetType() != b2_dynamicBody) return;
    b2WheelJointDef def;
    // A wheel joint leaves the body free to slide along its axis and to turn, so with the axis
    // along y just x is held, at the body's current position.
    def.Initialize(anchor_, body.body_, body.body_->GetPosition(), b2Vec2(0.0f, 1.0f));
    body.xLock_ = world_->CreateJoint(&def);
}

void PhysicsWorld::ApplyMass(Rigidbody2D& body) {
    b2Body& b = *body.body_;
    if (b.GetType() != b2_dynamicBody) return;
    // Shapes have density 1; scaling the whole mass keeps its centre and spreads the inertia alike.
    b.ResetMassData();
    b2MassData data;
    b.GetMassData(&data);
    // A body with no solid shape yet has no mass of its own to scale from, and so no inertia.
    data.I = data.mass > 0.0f ? data.I * body.appliedMass_ / data.mass : 0.0f;
    data.mass = body.appliedMass_;
    // A body whose colliders are all switched off keeps its shapes' inertia, as it keeps its mass: Box2D would
    // leave it none, and a torque would no longer spin it. Frozen rotation aside, so it is there when unfrozen.
    if (b.GetFixtureList() != nullptr) {
        b2MassData shaped{0.0f, b2Vec2_zero, 0.0f};
        for (const b2Fixture* fixture = b.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
            b2MassData part;
            fixture->GetMassData(&part);
            shaped.mass += part.mass;
            shaped.center += part.mass * part.center;
            shaped.I += part.I;
        }
        if (shaped.mass > 0.0f) {
            shaped.center *= 1.0f / shaped.mass;
            const float aboutCentre = shaped.I - shaped.mass * b2Dot(shaped.center, shaped.center);
            body.shapedInertia_ = aboutCentre * body.appliedMass_ / shaped.mass;
        }
    } else {
        data.I = body.shapedInertia_;
    }
    b.SetMassData(&data);
}

// Puts the collider's shapes on the owner's body, or on a static body of its own when owner is
// null. It expects a collider that is out of the world, as fixtures_ and queryProxies_ are filled
// from empty. What it records here is what SyncIn later compares with to decide on a rebuild.
void PhysicsWorld::Build(Collider2D& collider, Rigidbody2D* owner) {
    ++revision_;
    b2Body* body = owner != nullptr ? owner->body_ : nullptr;
    if (body == nullptr) {
        collider.ownPose_ = UsablePose(collider.GetTransform());
        b2BodyDef def;
        def.position.Set(collider.ownPose_.position.x, collider.ownPose_.position.y);
        def.angle = collider.ownPose_.angle;
        body = world_->CreateBody(&def);
    }
    collider.body_ = body;
    collider.rigidbody_ = owner;
    // The stamps belong to the former body. Resetting them makes the next step measure the
    // collider afresh.
    collider.followedStamp_ = collider.measuredStamp_ = Collider2D::kUnmeasured;
    collider.toBody_ = ColliderToBody(collider, *body);
    collider.fromBody_ = collider.toBody_.Inverse();
    collider.builtValues_.clear();
    collider.AppendShapeValues(collider.builtValues_);
    collider.builtLayer_ = collider.GetObject().Layer();
    ShapeBuilder shapes(collider, *body, collider.toBody_);
    if (const ValueProblem problem = collider.CheckValues(); !problem.field.empty()) {
        // Refused values leave the collider in the world with a body but no fixtures. Its values
        // are recorded above, so a correction shows up in SyncIn and builds it again.
        shapes.Fail(problem.field + " " + problem.problem);
    } else {
        collider.BuildShapes(shapes);
    }
    if (!shapes.Problem().empty()) {
        engine_.Log(collider.Type().name + " on '" + collider.GetObject().Name() + "': " + shapes.Problem());
    }
    for (b2Fixture* fixture : collider.fixtures_) {
        const bool chain = fixture->GetType() == b2Shape::e_chain;
        // One entry per fixture, in the same order, since UpdateQueryProxies pairs the two lists
        // by index. Chains hold -1 to keep the places aligned.
        collider.queryProxies_.push_back(chain ? -1 : queryTree_->CreateProxy(fixture->GetAABB(0), fixture));
    }
    if (collider.IsOutline()) outlines_.push_back(&collider);
    // New fixtures change the body's centre of mass and inertia, so both are worked out again for
    // its set mass.
    if (owner != nullptr) ApplyMass(*owner);
}

void PhysicsWorld::Teardown(Collider2D& collider) {
    b2Body* body = collider.body_;
    if (body == nullptr) return;
    ++revision_;
    for (int proxy : collider.queryProxies_) {
        // Leaves point at fixtures, so they go before the fixtures do; a query would otherwise
        // read freed memory.
        if (proxy >= 0) queryTree_->DestroyProxy(proxy);
    }
    collider.queryProxies_.clear();
    // Box2D ends the touching contacts of each fixture it destroys, which records the end callbacks.
    for (b2Fixture* fixture : collider.fixtures_) body->DestroyFixture(fixture);
    collider.fixtures_.clear();
    if (collider.rigidbody_ != nullptr) {
        // Runs with the fixtures gone but rigidbody_ still set. If this was the last collider,
        // ApplyMass falls back on the stored inertia.
        ApplyMass(*collider.rigidbody_);
    } else {
        world_->DestroyBody(body);
    }
    collider.body_ = nullptr;
    collider.rigidbody_ = nullptr;
    std::erase(outlines_, &collider);
}

Affine2D PhysicsWorld::ColliderToBody(const Collider2D& collider, const b2Body& body) const {
    const Transform& transform = collider.GetTransform();
    const b2Transform& frame = body.GetTransform();
    // Takes a local point to the world through the transform, then into the body's frame. That
    // frame has no scale, so scale and mirroring end up in the resulting map.
    auto place = [&](const Vector3& local) {
        const Vector3 world = transform.TransformPoint(local);
        return FromBox2D(b2MulT(frame, b2Vec2(world.x, world.y)));
    };
    const Vector2 origin = place({0.0f, 0.0f, 0.0f});
    // Subtracting the origin leaves pure directions: for an unrotated object scaled by 2 on its
    // own body, xAxis comes out as (2, 0).
    return {place({1.0f, 0.0f, 0.0f}) - origin, place({0.0f, 1.0f, 0.0f}) - origin, origin};
}

Affine2D PhysicsWorld::MeasuredToBody(Collider2D& collider) const {
    const b2Transform& frame = collider.body_->GetTransform();
    const std::array<float, 4> place{frame.p.x, frame.p.y, frame.q.s, frame.q.c};
    const uint64_t stamp = collider.GetTransform().ChainStamp();
    // The map depends on both the transform chain and the body's place, so a change in either
    // calls for a new measurement. Exact comparison is enough here: a needless one costs time but
    // gives the same map.
    if (stamp != collider.measuredStamp_ || place != collider.measuredFrame_) {
        collider.measuredToBody_ = ColliderToBody(collider, *collider.body_);
        collider.measuredStamp_ = stamp;
        collider.measuredFrame_ = place;
    }
    return collider.measuredToBody_;
}

void PhysicsWorld::SyncBodyToTransform(Rigidbody2D& body) {
    if (body.body_ != nullptr && FollowTransform(*body.body_, body.pose_, body.GetTransform(), engine_)) {
        ++revision_;
        UpdateQueryProxies(*body.body_);
        // Game code may move a body along its frozen axis. The new x becomes the line to hold;
        // without this SyncOut would pull the body back.
        body.frozenX_ = body.pose_.position.x;
        if (body.xLock_ != nullptr) LockX(body);  // held along the new line
    }
}

Vector3 PhysicsWorld::RenderPosition(const Transform& transform) const {
    const Vector3 position = transform.Position();
    const Rigidbody2D* body = transform.Owner().GetComponentInParent<Rigidbody2D>();
    if (body == nullptr || body->body_ == nullptr || body->applied_.bodyType == BodyType::Static) {
        // Not carried by a body: objects that components move in physics steps are drawn between steps too.
        return transform.SteppedPosition(static_cast<float>(engine_.PhysicsStepFraction()));
    }
    // Moved by game code since the last step: it is drawn where it was put.
    const Vector3 bodyPosition = body->GetTransform().Position();
    // Also covers the children: if the body was placed by hand, the objects it carries are drawn
    // at their current positions too.
    if (bodyPosition != body->pose_.position) return position;
    const float fraction = static_cast<float>(engine_.PhysicsStepFraction());
    const Vector3 between =
        body->previousStepPosition_ + (body->pose_.position - body->previousStepPosition_) * fraction;
    // The object is shifted by as much as its body lags behind. With the body going from x = 1.0
    // to 1.2 and a fraction of 0.25, between is 1.05, so a child at 3.2 is drawn at 3.05.
    return position + (between - bodyPosition);
}

// --- The step ---

void PhysicsWorld::Step() {
    // Holds back delivery during the whole step, so ends caused by rebuilds in SyncIn come out
    // through Dispatch with the rest, after the begins.
    ++busy_;
    SyncIn();
    world_->Step(static_cast<float>(Time::kFixedDeltaTime), kVelocityIterations, kPositionIterations);
    // Counted before Dispatch, so a pair announced now carries this step's number and gets its
    // first stay in the next step.
    ++stepCount_;
    ++revision_;
    SyncOut();
    --busy_;
    Dispatch();
}

void PhysicsWorld::SyncIn() {
    // Gives each listed body its Box2D body, which is why the loops below and in SyncOut use body_
    // without a check.
    Refresh();
    for (Rigidbody2D* body : bodies_) {
        // Settings come first, since the type decides whether the body takes forces at all.
        if (body->CurrentSettings() != body->applied_) ApplySettings(*body);
        SyncBodyToTransform(*body);
        b2Body& b = *body->body_;
        // Forces gathered since the last step are applied once and cleared, including for a body
        // that ignores them, so none are carried over to a later step.
        if (body->pendingForce_ != Vector2{}) b.ApplyForceToCenter(ToBox2D(body->pendingForce_), true);
        if (body->pendingTorque_ != 0.0f) b.ApplyTorque(body->pendingTorque_, true);
        body->pendingForce_ = {};
        body->pendingTorque_ = 0.0f;
        if (body->applied_.freezePositionX && b.GetLinearVelocity().x != 0.0f) {
            // Removes sideways speed that game code gave a frozen body, before the solver can act
            // on it.
            b.SetLinearVelocity({0.0f, b.GetLinearVelocity().y});
        }
    }
    for (Collider2D* collider : colliders_) {
        if (!collider->IsInWorld()) continue;
        Transform& transform = collider->GetTransform();
        if (collider->rigidbody_ == nullptr && transform.ChainStamp() != collider->followedStamp_) {
            if (FollowTransform(*collider->body_, collider->ownPose_, transform, engine_)) {
                UpdateQueryProxies(*collider->body_);
            }
            // Read again rather than reused, because a refused move writes the old pose back to
            // the transform.
            collider->followedStamp_ = transform.ChainStamp();
        }
        scratchValues_.clear();
        collider->AppendShapeValues(scratchValues_);
        const Affine2D toBody = MeasuredToBody(*collider);
        // The map is compared with the one the shapes were built from, not with last step's, so
        // slow drift adds up until it passes the tolerance. A scale going from 1 to 1.01 rebuilds;
        // a rounding error of 0.00001 does not.
        const bool reshaped =
            scratchValues_ != collider->builtValues_ || !toBody.NearlyEquals(collider->toBody_, kShapeTolerance);
        if (reshaped) {
            // Saved because Teardown clears rigidbody_.
            Rigidbody2D* owner = collider->rigidbody_;
            Teardown(*collider);
            Build(*collider, owner);
        } else if (collider->GetObject().Layer() != collider->builtLayer_) {
            // Set before the contacts are refiltered, as FixturesCollide reads builtLayer_ when
            // Box2D asks again. A change of layer needs no new shapes.
            collider->builtLayer_ = collider->GetObject().Layer();
            for (b2Fixture* fixture : collider->fixtures_) fixture->Refilter();
        }
    }
}

void PhysicsWorld::SyncOut() {
    for (Rigidbody2D* body : bodies_) {
        b2Body& b = *body->body_;
        if (body->applied_.freezePositionX) {
            const b2Vec2 position = b.GetPosition();
            if (position.x != body->frozenX_) b.SetTransform({body->frozenX_, position.y}, b.GetAngle());
            if (b.GetLinearVelocity().x != 0.0f) b.SetLinearVelocity({0.0f, b.GetLinearVelocity().y});
        }
        body->velocity_ = FromBox2D(b.GetLinearVelocity());
        body->angularVelocity_ = b.GetAngularVelocity() * kDegreesPerRadian;
        body->previousStepPosition_ = body->pose_.position;
        if (MoveTransform(b, body->pose_, body->GetTransform())) SyncBodyToTransform(*body);
        if (b.IsAwake()) UpdateQueryProxies(b);
    }
}

void PhysicsWorld::UpdateQueryProxies(b2Body& body) {
    for (b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        if (fixture->GetType() == b2Shape::e_chain) continue;
        const Collider2D& collider = ColliderOf(*fixture);
        for (size_t i = 0; i < collider.fixtures_.size(); ++i) {
            if (collider.fixtures_[i] == fixture) {
                // Leaf and fixture share an index. The zero displacement keeps the tree from
                // stretching the box ahead of the movement, which a query of the present moment
                // does not need.
                queryTree_->MoveProxy(collider.queryProxies_[i], fixture->GetAABB(0), b2Vec2_zero);
            }
        }
    }
}

}  // namespace leapling
