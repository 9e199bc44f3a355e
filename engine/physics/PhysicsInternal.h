// Inside the physics module: the Bullet objects behind the components and the world's bookkeeping.
// Only the module's sources include this header.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace es::physics_detail {

inline btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

struct BodyNode;
struct ColliderNode;

// User pointer of every Bullet collision object we add: a body (single == null) or one
// collider's own object (a static collider, or a trigger riding on a body).
struct Proxy {
    BodyNode* body = nullptr;
    ColliderNode* single = nullptr;
    // Impl::Unread as found in the step `unreadStep`.
    int unreadStep = 0;
    bool unread = false;
};

struct ColliderNode {
    Collider* owner = nullptr;
    Ref<Collider> ref;
    uint64_t serial = 0;
    Collider::ShapeDesc::Kind kind = Collider::ShapeDesc::Box;
    // Built shape in world units (scale applied), around the collider's own frame.
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionShape> shape; // null when the description was unusable
    Vec3 halfExtents{0};                     // box
    float radius = 0, halfSegment = 0;       // sphere, capsule
    int axis = 1;                            // capsule
    Vec3 builtScale{1};
    // Own Bullet object (static colliders, triggers on a body); null for a compound child.
    std::unique_ptr<btCollisionObject> object;
    BodyNode* body = nullptr;
    int childIndex = -1;
    btTransform local = btTransform::getIdentity(); // frame relative to the body object's frame
    Proxy proxy;
    uint32_t stamp = 0;
    int layer = 0;
    bool trigger = false;
    bool inWorld = false;
    bool shapeDirty = true;
    bool awake = false; // a static collider kept awake for the coming step (in Impl::awakeStatics)
    // Notice hooks overridden on the collider's object and its body's, as read when the objects'
    // components were at `listeningVersion` (GameObject::ComponentsVersion; never 0 once read).
    uint32_t listening = 0;
    uint64_t listeningVersion = 0;
};

struct BodyNode {
    Rigidbody* owner = nullptr;
    Ref<Rigidbody> ref;
    uint64_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderNode*> attached; // every collider that belongs to this body, by serial
    std::vector<ColliderNode*> children; // compound order (child index -> collider)
    std::vector<ColliderNode*> triggers; // riding on the body with objects of their own
    Vec3 com{0}; // centre of mass in the body object's frame (rotated, unscaled), metres
    Proxy proxy;
    uint32_t stamp = 0;
    int layer = 0;
    bool kinematic = false; // as simulated (a body with a bad mass is kinematic)
    bool detect = true;
    bool inWorld = false;
    bool compoundDirty = true;
    bool bare = false;   // collides with its one collider's shape instead of the compound
    bool moved = false;  // kinematic body moved by MovePosition this step
    bool still = false;  // asleep from before the step to after it (see Impl::Unread)
    Vec3 preVelocity{0}; // linear velocity just before the last step
    btTransform lastGood = btTransform::getIdentity();
};

struct JointNode {
    Joint* owner = nullptr;
    Ref<Joint> ref;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyNode* a = nullptr;
    BodyNode* b = nullptr;
    bool dirty = true;
};

inline GameObject* BodyObject(const ColliderNode& n) {
    return n.body ? n.body->owner->gameObject() : nullptr;
}

// Reaches the components' private state.
struct Access {
    static BodyNode*& Node(Rigidbody& r) { return r._node; }
    static ColliderNode*& Node(Collider& c) { return c._node; }
    static JointNode*& Node(Joint& j) { return j._node; }
    static Rigidbody& Body(BodyNode& n) { return *n.owner; }
    static bool& Warned(Collider& c) { return c._warned; }
    static bool& Warned(Joint& j) { return j._warned; }
    static bool& WarnedMass(Rigidbody& r) { return r._warnedMass; }
    static Rigidbody& R(Rigidbody& r) { return r; }
    // Pending changes of a body, taken by the step.
    struct Pending {
        Vec3 &force, &torque, &deltaV, &deltaW, &angularImpulse, &movePosition;
        Quat& moveRotation;
        bool &hasMovePosition, &hasMoveRotation;
    };
    static Pending Take(Rigidbody& r) {
        return {r._force,        r._torque,       r._deltaV,          r._deltaW,         r._angularImpulse,
                r._movePosition, r._moveRotation, r._hasMovePosition, r._hasMoveRotation};
    }
    // Whether anything waits for the next step; clears the mark.
    static bool TakePending(Rigidbody& r) { return std::exchange(r._pending, false); }
};

// Caps the push the solver gives each body to leave an overlap (Rigidbody::maxDepenetrationVelocity).
class Solver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& info) override;
};

class LayerFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// One contact as read from a manifold, before pairs are grouped.
struct RawContact {
    uint64_t a, b; // serials, a < b
    ColliderNode* na;
    ColliderNode* nb;
    Vec3 pointA, pointB, normalToA; // normal points from b towards a
    float distance;
};

struct PairState {
    uint64_t a, b;
    Ref<Collider> ra, rb;
    ColliderNode *na, *nb; // live as long as the pair: removing a collider drops its pairs first
    bool trigger;
};

enum class NoticeKind {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit
};

struct Notice {
    NoticeKind kind;
    Ref<Collider> self, other;
    Ref<GameObject> selfObject, bodyObject;
    int collision = -1; // index into the collision pool
};

} // namespace es::physics_detail

namespace es {

struct PhysicsWorld::Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<physics_detail::Solver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    physics_detail::LayerFilter filter;
    Vec3 gravity{0, -9.81f, 0};
    int steps = 0;

    std::vector<std::unique_ptr<physics_detail::BodyNode>> bodies;        // creation order
    std::vector<std::unique_ptr<physics_detail::ColliderNode>> colliders; // creation order
    std::vector<std::unique_ptr<physics_detail::JointNode>> joints;
    std::vector<physics_detail::ColliderNode*> awakeStatics; // static colliders placed since the last step
    bool structureDirty = true;
    // A Bullet object was added or removed since notices were last collected: its pairs' manifolds
    // may have come or gone without a narrow phase, so every manifold is read.
    bool objectsChanged = true;
    bool carryPairs = false; // during CollectNotices: pairs that slept through may be kept unread

    // Notices.
    std::vector<physics_detail::RawContact> raw;
    std::vector<physics_detail::PairState> pairs, nextPairs;
    std::vector<physics_detail::Notice> notices, pendingExits;
    std::vector<Collision> collisionPool;
    int collisionsUsed = 0;
    std::vector<Ref<Behaviour>> targets;
    std::vector<physics_detail::BodyNode*> written;
    std::vector<std::pair<int, size_t>> byDepth; // WriteBack's ordering, kept between steps
    std::vector<physics_detail::BodyNode*> byDepthBodies;
    Collision exitScratch;
    bool delivering = false;

    // Queries (kept to avoid allocating).
    struct Candidate {
        physics_detail::ColliderNode* node;
        float distance;
    };
    std::vector<Candidate> candidates;
    btAlignedObjectArray<const btDbvtNode*> stack;

    // ---- registration (components call these from OnEnable / OnDisable and their setters)
    void AddBody(Rigidbody& rb);
    void RemoveBody(physics_detail::BodyNode* n);
    void ApplyBodySettings(physics_detail::BodyNode& n); // re-adds the body when it is in the world
    void SetMassProps(physics_detail::BodyNode& n);
    void AddCollider(Collider& c);
    void RemoveCollider(physics_detail::ColliderNode* n);
    void AddJoint(Joint& j);
    void RemoveJoint(physics_detail::JointNode* n);

    // ---- step
    void Step(float dt);
    void SyncStructure();
    void SyncColliders();
    void SyncBodies(float dt);
    void ApplyPending(physics_detail::BodyNode& n, float dt);
    void SyncJoints();
    void WriteBack();
    void CollectNotices();
    void DeliverNotices();

    // ---- helpers
    physics_detail::BodyNode* FindBodyFor(Collider& c) const;
    void Attach(physics_detail::ColliderNode& n, physics_detail::BodyNode* body);
    void Detach(physics_detail::ColliderNode& n);
    void Refresh(physics_detail::ColliderNode& n);
    btTransform ColliderFrameFromTransform(const physics_detail::ColliderNode& n) const;
    void RebuildShape(physics_detail::ColliderNode& n);
    void RebuildBody(physics_detail::BodyNode& n);
    void AddObject(physics_detail::ColliderNode& n);
    void RemoveObject(physics_detail::ColliderNode& n);
    void AddRigid(physics_detail::BodyNode& n);
    void RemoveRigid(physics_detail::BodyNode& n);
    void PlaceOwnObject(physics_detail::ColliderNode& n);
    void LullStatics(); // puts the static colliders placed this step back to sleep
    void DropPairsOf(uint64_t serial, bool deliverExit);
    // The notices someone listens to on `n`'s side (see TypeInfo::hooks), read again only when some
    // object's components or `n`'s body changed.
    uint32_t ListenersOf(physics_detail::ColliderNode& n) const;
    // Whether the pairs on this Bullet object may be carried over without reading its manifolds: it
    // slept through the step (so no narrow phase touched them) and no collider on it wants contact points.
    bool Unread(physics_detail::Proxy* x) const {
        if (!carryPairs || !x) return false;
        return x->unreadStep == steps ? x->unread : FindUnread(x);
    }
    bool FindUnread(physics_detail::Proxy* x) const; // works Unread out and keeps it for the step
    void MarkJointsOf(physics_detail::BodyNode* n, bool bodyGone);
    btTransform BodyObjectFrame(const physics_detail::BodyNode& n) const; // from the Bullet body
    btTransform ColliderWorld(const physics_detail::ColliderNode& n) const;
    Bounds ColliderBounds(const physics_detail::ColliderNode& n) const;
    Vec3 ClosestPoint(const physics_detail::ColliderNode& n, Vec3 p) const;
    void Warn(Object& who, bool& flag, const std::string& what);
    bool Passes(const physics_detail::ColliderNode& n, LayerMask mask, QueryTriggerInteraction q) const;
    int Overlap(Vec3 centre, float radius, LayerMask mask, QueryTriggerInteraction q);
};

} // namespace es
