/*
 * Runs the rigid body simulation by mirroring the engine's colliders, bodies and joints as nodes
 * that own Bullet objects. Registration and setting changes mostly just mark nodes dirty;
 * SyncStructure later rebuilds shapes first, then bodies, then the separate objects of static
 * colliders and triggers. A step carries transforms and pending forces into Bullet, simulates
 * once, writes the moved bodies back and then delivers notices. Change stamps tell an outside move
 * of a transform from the step's own writing. The order of these phases matters, because Bullet
 * holds raw pointers to shapes and bodies that the nodes own.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/content/ProjectSettings.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletPool.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsMesh.h"

#include <algorithm>
#include <cmath>

// Sections: [setup] [filter and solver] [shapes] [registration] [bodies] [step] [notices]

namespace es {

using namespace physics_detail;

namespace {

// Bodies fall asleep below these speeds (m/s, rad/s), after Bullet's two seconds.
constexpr float SLEEP_LINEAR = 0.05f, SLEEP_ANGULAR = 0.05f;

// Replaces Bullet's product of the two frictions with their average: 0.6 against 0.2 gives 0.4,
// not 0.12.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
// The bouncier surface decides: 0.8 against 0 gives 0.8, where Bullet's product would give 0.
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

// Position and rotation without scale, since a Bullet transform is rigid; the scale is built into
// the shapes instead.
btTransform FrameOf(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

// Bullet's damping d keeps (1 - d)^dt of the speed; the engine's drag keeps 1 - drag * dt per step.
float DampingFor(float drag, float dt) {
    // Solves (1 - d)^dt = 1 - drag * dt for d. With drag 1 and dt 0.02 a step keeps 0.98, so d = 1
    // - 0.98^50, about 0.64. A drag of 1 / dt or more keeps nothing and gives 1.
    if (!(drag > 0) || !(dt > 0)) return 0;
    float keep = std::max(0.0f, 1.0f - drag * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

// Tells whether two frames agree within 1e-5 in position and a tiny turn. The dot product's sign
// is ignored because q and -q are the same rotation.
bool Near(const btTransform& a, const btTransform& b) {
    const float e = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > e * e) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-6f;
}

// Volumes serve as weights for the centre of mass in RebuildBody. 4.18879 is 4/3 of pi, and a
// capsule is a ball plus a cylinder of length 2 * halfSegment. Meshes give 0.
float Volume(const ColliderNode& n) {
    switch (n.kind) {
    case Collider::ShapeDesc::Box:
        return 8 * n.halfExtents.x * n.halfExtents.y * n.halfExtents.z;
    case Collider::ShapeDesc::Sphere:
        return 4.18879f * n.radius * n.radius * n.radius;
    case Collider::ShapeDesc::Capsule:
        return 4.18879f * n.radius * n.radius * n.radius + PI * n.radius * n.radius * 2 * n.halfSegment;
    default:
        return 0;
    }
}

// Closest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // The dot products place p among the triangle's regions: first the corners and edges, each
    // returning early, and last the inside. The early returns for corners keep the edge divisions
    // away from a zero-length span in the usual case.
    btVector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    btVector3 bp = p - b;
    float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    btVector3 cp = p - c;
    float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Keeps the nearest point over the triangles it is shown. bestD2 starts at infinity, so a value
// that is still infinite afterwards means no triangle gave a usable distance.
struct NearestTriangle : btTriangleCallback {
    btVector3 p;
    btVector3 best{0, 0, 0};
    float bestD2 = std::numeric_limits<float>::infinity();
    void processTriangle(btVector3* t, int, int) override {
        btVector3 q = ClosestOnTriangle(p, t[0], t[1], t[2]);
        float d2 = (q - p).length2();
        if (d2 < bestD2) {
            bestD2 = d2;
            best = q;
        }
    }
};

} // namespace

// ---- [setup] ------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(World& w) : world(w) {
    InstallBulletPool();
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<Solver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         config.get());
    // The pair cache keeps a raw pointer to the filter, so this world must not outlive that
    // member.
    dynamics->getPairCache()->setOverlapFilterCallback(&filter);
    gravity = ProjectSettings::Current().gravity;
    dynamics->setGravity(ToBt(gravity));
    // These two callbacks are Bullet globals, so they apply to every Bullet world in the process,
    // not just this one.
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
    stack.reserve(128);
    candidates.reserve(64);
    // A busy level's contacts and moving bodies fit from the start: the step grows none of these.
    raw.reserve(256);
    pairs.reserve(256);
    nextPairs.reserve(256);
    notices.reserve(256);
    pendingExits.reserve(64);
    written.reserve(256);
    byDepth.reserve(256);
    byDepthBodies.reserve(256);
}

// Takes apart what is still registered. Joints go first because their constraints refer to the
// bodies, and the objects leave the Bullet world before the nodes and shapes they point to are
// freed. Clearing each component's node pointer keeps a surviving component from holding a freed
// node.
PhysicsWorld::Impl::~Impl() {
    // Components unregister in OnDisable; anything left (a world torn down oddly) goes here.
    for (auto& j : joints) {
        if (j->constraint) dynamics->removeConstraint(j->constraint.get());
        if (Joint* o = j->ref.Get()) Access::Node(*o) = nullptr;
    }
    joints.clear();
    for (auto& c : colliders) {
        RemoveObject(*c);
        if (Collider* o = c->ref.Get()) Access::Node(*o) = nullptr;
    }
    for (auto& b : bodies) {
        RemoveRigid(*b);
        if (Rigidbody* o = b->ref.Get()) Access::Node(*o) = nullptr;
    }
    bodies.clear();
    colliders.clear();
}

PhysicsWorld::PhysicsWorld(World& world) : _impl(std::make_unique<Impl>(world)) {
    // The world calls Step from its physics stage. The callback captures this, so the destructor
    // has to remove the stage again.
    _stage = world.AddStage(Stage::Physics, [this] { Step(Time::fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    _impl->world.RemoveStage(_stage);
}

void PhysicsWorld::Step(float dt) {
    _impl->Step(dt);
}
Vec3 PhysicsWorld::gravity() const {
    return _impl->gravity;
}
void PhysicsWorld::gravity(Vec3 g) {
    if (!Finite(g)) {
        Log::Error("PhysicsWorld: refused a gravity that is not a finite vector");
        return;
    }
    _impl->gravity = g;
    _impl->dynamics->setGravity(ToBt(g));
    // Each body carries its own gravity (see SetMassProps), so changing the Bullet world's value
    // alone would not reach them. This also wakes the dynamic bodies, so sleeping ones react to
    // the new pull.
    for (auto& b : _impl->bodies)
        _impl->SetMassProps(*b);
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(_impl->bodies.size());
}
int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(_impl->colliders.size());
}
// Counts joints with a live constraint; one that lacks a usable body on either side is registered
// but not counted.
int PhysicsWorld::JointCount() const {
    int n = 0;
    for (auto& j : _impl->joints)
        n += j->constraint ? 1 : 0;
    return n;
}
int PhysicsWorld::StepCount() const {
    return _impl->steps;
}

// Logs a problem once per flag. The caller owns the flag, so a fault that is met again at each
// step does not flood the log.
void PhysicsWorld::Impl::Warn(Object& who, bool& flag, const std::string& what) {
    if (flag) return;
    flag = true;
    std::string path;
    if (auto* c = dynamic_cast<Component*>(&who)) path = c->gameObject()->Path();
    Log::Warning(what + " (" + path + ")");
}

// ---- [filter and solver] ------------------------------------------------------------------------

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* x0 = o0 ? static_cast<Proxy*>(o0->getUserPointer()) : nullptr;
    auto* x1 = o1 ? static_cast<Proxy*>(o1->getUserPointer()) : nullptr;
    // Objects without a Proxy fall back to Bullet's group and mask bits.
    if (!x0 || !x1) return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0;
    if (x0->body && x0->body == x1->body) return false; // a body's own trigger
    if ((x0->body && !x0->body->detect) || (x1->body && !x1->body->detect)) return false;
    if (!x0->body && !x1->body) return false; // static against static
    // An object with its own collider uses that collider's layer, even under a body; the simulated
    // colliders of a body share the body's layer.
    int l0 = x0->single ? x0->single->layer : x0->body->layer;
    int l1 = x1->single ? x1->single->layer : x1->body->layer;
    if (!ProjectSettings::Current().LayersCollide(l0, l1)) return false;
    // A trigger pair is kept even when neither side is dynamic, so a kinematic body can still set
    // off a static trigger.
    bool trig = (x0->single && x0->single->trigger) || (x1->single && x1->single->trigger);
    if (trig) return true;
    // Solid pairs need at least one dynamic side: kinematic against static or kinematic has
    // nothing to push.
    bool dyn0 = x0->body && !x0->body->kinematic, dyn1 = x1->body && !x1->body->kinematic;
    return dyn0 || dyn1;
}

btScalar Solver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                               const btContactSolverInfo& info) {
    // Limits how fast overlapping bodies are pushed apart. The push velocity is scaled down to the
    // body's cap with its direction kept: a push of 20 under a cap of 10 is halved. It must happen
    // before the base call, which applies the push to the transforms.
    for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
        btSolverBody& sb = m_tmpSolverBodyPool[i];
        if (!sb.m_originalBody) continue;
        auto* x = static_cast<Proxy*>(sb.m_originalBody->getUserPointer());
        if (!x || !x->body || x->single) continue;
        float cap = x->body->owner->maxDepenetrationVelocity();
        float len = sb.m_pushVelocity.length();
        if (len > cap && len > 0) sb.m_pushVelocity *= cap / len;
    }
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

// ---- [shapes] -----------------------------------------------------------------------------------

btTransform PhysicsWorld::Impl::ColliderFrameFromTransform(const ColliderNode& n) const {
    Collider::ShapeDesc d;
    n.owner->Describe(d);
    Transform* t = n.owner->transform();
    return btTransform(ToBt(t->rotation()), ToBt(t->TransformPoint(d.center)));
}

// Bullet keeps a body's origin at its centre of mass, whereas the game object's origin may lie
// elsewhere. This steps back by com: a centre of mass at (0, 5, 0) with com (0, 1, 0) puts the
// unrotated object at (0, 4, 0).
btTransform PhysicsWorld::Impl::BodyObjectFrame(const BodyNode& n) const {
    return n.rb->getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-n.com));
}

// Picks the frame by who carries the collider: its own Bullet object, else its body's frame with
// the stored local offset, else the transform when no object has been built.
btTransform PhysicsWorld::Impl::ColliderWorld(const ColliderNode& n) const {
    if (n.object) return n.object->getWorldTransform();
    if (n.body) return BodyObjectFrame(*n.body) * n.local;
    return ColliderFrameFromTransform(n);
}

// Builds the Bullet shape from the component's description and scale. The old shape is freed
// first, so whatever used it must already be out of the world, as SyncStructure sees to. On bad
// input it warns and returns with shape null, which the queries, AddObject and RebuildBody treat
// as no collider.
void PhysicsWorld::Impl::RebuildShape(ColliderNode& n) {
    n.shape.reset();
    n.triangles.reset();
    Collider& c = *n.owner;
    Collider::ShapeDesc d;
    c.Describe(d);
    n.kind = d.kind;
    Vec3 s = glm::abs(c.transform()->lossyScale());
    // Stored before the checks, so a collider refused for a zero scale is refreshed by
    // SyncColliders once its scale changes. The sign is kept here because meshes need it for
    // mirroring.
    n.builtScale = c.transform()->lossyScale();
    bool& warned = Access::Warned(c);
    auto bad = [&](const std::string& why) { Warn(c, warned, "Collider ignored: " + why); };
    if (!Finite(s) || !Finite(d.center) || s.x <= 0 || s.y <= 0 || s.z <= 0) {
        bad("its transform's scale is zero or not finite");
        return;
    }
    switch (d.kind) {
    case Collider::ShapeDesc::Box: {
        Vec3 he = glm::abs(d.size * s) * 0.5f;
        if (!Finite(he) || !(d.size.x > 0 && d.size.y > 0 && d.size.z > 0)) {
            bad("box size must be positive on every axis");
            return;
        }
        auto box = std::make_unique<btBoxShape>(ToBt(he));
        // Keeps the margin small against thin boxes: a half extent of 0.05 gives 0.01, and from
        // 0.2 upwards the limit of 0.04 applies.
        box->setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
        n.halfExtents = he;
        n.shape = std::move(box);
        break;
    }
    case Collider::ShapeDesc::Sphere: {
        // A ball cannot become an ellipsoid, so the largest axis scale is used: radius 0.5 under
        // scale (1, 3, 2) becomes 1.5.
        float r = d.radius * std::max({s.x, s.y, s.z});
        if (!(d.radius > 0) || !std::isfinite(r)) {
            bad("sphere radius must be positive");
            return;
        }
        n.radius = r;
        n.shape = std::make_unique<btSphereShape>(r);
        break;
    }
    case Collider::ShapeDesc::Capsule: {
        int axis = d.direction;
        if (axis < 0 || axis > 2) {
            bad("capsule direction must be 0, 1 or 2");
            return;
        }
        // The radius follows the larger scale of the two axes across the capsule; the height
        // follows the scale along it.
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float r = d.radius * across, h = d.height * s[axis];
        if (!(d.radius > 0) || !(d.height > 0) || !std::isfinite(r) || !std::isfinite(h)) {
            bad("capsule radius and height must be positive");
            return;
        }
        // The described height includes both caps, but Bullet wants the straight part alone:
        // height 2 with radius 0.5 leaves 1. A height under the diameter gives 0, which is a ball.
        float seg = std::max(0.0f, h - 2 * r);
        n.radius = r;
        n.halfSegment = seg * 0.5f;
        n.axis = axis;
        if (axis == 0)
            n.shape = std::make_unique<btCapsuleShapeX>(r, seg);
        else if (axis == 1)
            n.shape = std::make_unique<btCapsuleShape>(r, seg);
        else
            n.shape = std::make_unique<btCapsuleShapeZ>(r, seg);
        break;
    }
    case Collider::ShapeDesc::Mesh: {
        const PhysicsMesh* m = d.mesh;
        if (!m || m->TriangleCount() == 0) {
            bad("mesh collider has no triangles");
            return;
        }
        auto tris = std::make_unique<btTriangleMesh>(true, false);
        int used = 0;
        size_t nv = m->positions.size();
        for (int i = 0; i < m->TriangleCount(); ++i) {
            uint32_t a = m->indices[3 * i], b = m->indices[3 * i + 1], cc = m->indices[3 * i + 2];
            // Triangles with indices past the vertex list are dropped, as are those below with
            // coordinates that are not finite or with next to no area. The rest of the mesh still
            // works, and the number skipped is reported once.
            if (a >= nv || b >= nv || cc >= nv) continue;
            // The signed scale is baked into the vertices, so a negative axis mirrors the mesh.
            // That is also why a change of scale needs a rebuild.
            Vec3 pa = m->positions[a] * n.builtScale, pb = m->positions[b] * n.builtScale,
                 pc = m->positions[cc] * n.builtScale;
            if (!Finite(pa) || !Finite(pb) || !Finite(pc)) continue;
            if (glm::length(glm::cross(pb - pa, pc - pa)) < 1e-12f) continue;
            tris->addTriangle(ToBt(pa), ToBt(pb), ToBt(pc), false);
            ++used;
        }
        if (used != m->TriangleCount())
            Warn(c, warned,
                 "MeshCollider skipped " + std::to_string(m->TriangleCount() - used) +
                     " degenerate or out-of-range triangles");
        if (used == 0) {
            bad("mesh collider has no usable triangles");
            return;
        }
        n.shape = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
        // The Bullet shape reads its vertices from this triangle list without owning it, so the
        // node must keep the list for as long as the shape lives.
        n.triangles = std::move(tris);
        break;
    }
    }
}

// World box of the shape, or an empty box at the transform's position when there is no shape.
Bounds PhysicsWorld::Impl::ColliderBounds(const ColliderNode& n) const {
    if (!n.shape) {
        Vec3 p = n.owner->transform()->position();
        return {p, Vec3(0)};
    }
    btVector3 mn, mx;
    n.shape->getAabb(ColliderWorld(n), mn, mx);
    return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

// Works in the collider's own frame and maps the answer back. For the solid kinds a point inside
// is returned unchanged, exactly as given, so callers measure a distance of 0. Without a shape the
// transform's position stands in.
Vec3 PhysicsWorld::Impl::ClosestPoint(const ColliderNode& n, Vec3 p) const {
    if (!n.shape) return n.owner->transform()->position();
    btTransform w = ColliderWorld(n);
    btVector3 q = w.invXform(ToBt(p));
    switch (n.kind) {
    case Collider::ShapeDesc::Box: {
        btVector3 he = ToBt(n.halfExtents);
        btVector3 c(std::clamp(q.x(), -he.x(), he.x()), std::clamp(q.y(), -he.y(), he.y()),
                    std::clamp(q.z(), -he.z(), he.z()));
        // Clamping that changes nothing means the point is within the box.
        if (c == q) return p;
        return FromBt(w * c);
    }
    case Collider::ShapeDesc::Sphere: {
        float d = q.length();
        if (d <= n.radius) return p;
        return FromBt(w * (q * (n.radius / d)));
    }
    case Collider::ShapeDesc::Capsule: {
        btVector3 s(0, 0, 0);
        // The nearest point on the capsule's inner segment turns the rest into the sphere case.
        // With halfSegment 0.5 and radius 0.5, a point 3 up the axis clamps to 0.5 and ends at 1.
        s[n.axis] = std::clamp(q[n.axis], -n.halfSegment, n.halfSegment);
        btVector3 v = q - s;
        float d = v.length();
        if (d <= n.radius) return p;
        return FromBt(w * (s + v * (n.radius / d)));
    }
    // A mesh is treated as a surface with no inside, so the answer is the nearest triangle point
    // even for a point enclosed by it. Every call visits the whole mesh, as the huge box excludes
    // nothing.
    case Collider::ShapeDesc::Mesh: {
        NearestTriangle cb;
        cb.p = q;
        btVector3 big(1e30f, 1e30f, 1e30f);
        static_cast<btBvhTriangleMeshShape*>(n.shape.get())->processAllTriangles(&cb, -big, big);
        if (!std::isfinite(cb.bestD2)) return p;
        return FromBt(w * cb.best);
    }
    }
    return p;
}

// ---- [registration] -----------------------------------------------------------------------------

BodyNode* PhysicsWorld::Impl::FindBodyFor(Collider& c) const {
    for (GameObject* o = c.gameObject(); o; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && Access::Node(*rb)) return Access::Node(*rb);
    return nullptr;
}

// Creates the separate Bullet object that static colliders and triggers use. Under a body it is
// kinematic and kept awake, so it follows that body and goes on being tested.
void PhysicsWorld::Impl::AddObject(ColliderNode& n) {
    if (n.object || !n.shape) return;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(n.shape.get());
    o->setUserPointer(&n.proxy);
    int flags = 0;
    if (n.body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // Asleep as Bullet keeps its static bodies: a pair is tested only while one side is awake,
        // so bodies resting on the level cost nothing once they sleep. Placing it wakes it for a step.
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o->setActivationState(ISLAND_SLEEPING);
    }
    if (n.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setFriction(n.owner->material().dynamicFriction);
    o->setRestitution(n.owner->material().bounciness);
    n.object = std::move(o);
    // The object is placed before it joins the world, so it enters the broadphase at the right
    // spot. The group and mask passed next are open, which leaves the choice of pairs to
    // LayerFilter.
    PlaceOwnObject(n);
    dynamics->addCollisionObject(n.object.get(), 1, -1);
    n.inWorld = true;
    objectsChanged = true;
}

void PhysicsWorld::Impl::RemoveObject(ColliderNode& n) {
    // The node must leave awakeStatics before it can be freed, or LullStatics would follow a
    // dangling pointer.
    if (n.awake) {
        std::erase(awakeStatics, &n);
        n.awake = false;
    }
    if (!n.object) return;
    if (n.inWorld) dynamics->removeCollisionObject(n.object.get());
    n.inWorld = false;
    objectsChanged = true;
    n.object.reset();
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderNode& n) {
    if (!n.object) return;
    // A trigger under a body follows the simulated body rather than the transform, so it is right
    // even before the transform is written back.
    btTransform w = n.body ? BodyObjectFrame(*n.body) * n.local : ColliderFrameFromTransform(n);
    n.object->setWorldTransform(w);
    n.object->setInterpolationWorldTransform(w);
    if (n.inWorld) dynamics->updateSingleAabb(n.object.get());
    if (!n.body && !n.awake) {
        // A static collider placed anew meets even sleeping bodies in the coming step.
        n.awake = true;
        n.object->setActivationState(ACTIVE_TAG);
        awakeStatics.push_back(&n);
    }
}

// Runs after the step to undo the waking done in PlaceOwnObject, so a static collider stays awake
// for one step after it was placed.
void PhysicsWorld::Impl::LullStatics() {
    for (ColliderNode* n : awakeStatics) {
        n->awake = false;
        if (n->object) n->object->setActivationState(ISLAND_SLEEPING);
    }
    awakeStatics.clear();
}

// Unlinks the collider from its body and takes both out of the Bullet world, because the body's
// compound still points to this collider's shape. The body comes back when SyncStructure rebuilds
// it. Clearing bare stops ray hits from reading the front of a list that may now be empty.
void PhysicsWorld::Impl::Detach(ColliderNode& n) {
    RemoveObject(n);
    if (BodyNode* b = n.body) {
        std::erase(b->attached, &n);
        std::erase(b->children, &n);
        std::erase(b->triggers, &n);
        RemoveRigid(*b);
        b->compoundDirty = true;
        b->bare = false;
    }
    n.body = nullptr;
    n.childIndex = -1;
    structureDirty = true;
}

void PhysicsWorld::Impl::Attach(ColliderNode& n, BodyNode* body) {
    n.body = body;
    n.listeningVersion = 0; // its body's object may listen
    n.proxy.body = body;
    if (body) {
        // Sorted by serial, so the order of child shapes does not depend on the order in which
        // colliders were attached.
        auto it = std::lower_bound(body->attached.begin(), body->attached.end(), &n,
                                   [](ColliderNode* a, ColliderNode* b) { return a->serial < b->serial; });
        body->attached.insert(it, &n);
        // The lists a rebuild of the body's shape sorts its colliders into get their room now.
        body->children.reserve(body->attached.size());
        body->triggers.reserve(body->attached.size());
        RemoveRigid(*body);
        body->compoundDirty = true;
    }
    structureDirty = true;
}

// Detaches, reads the trigger flag again and attaches to whichever body is now nearest, with the
// shape marked for rebuild. The Bullet work itself waits for SyncStructure, so several changes
// before a step cost one rebuild.
void PhysicsWorld::Impl::Refresh(ColliderNode& n) {
    Detach(n);
    n.trigger = n.owner->isTrigger();
    n.shapeDirty = true;
    Attach(n, FindBodyFor(*n.owner));
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
    auto node = std::make_unique<ColliderNode>();
    ColliderNode& n = *node;
    n.owner = &c;
    n.ref = Ref<Collider>(&c);
    n.serial = c.Serial();
    n.proxy.single = &n;
    n.layer = c.gameObject()->layer;
    n.trigger = c.isTrigger();
    // Recording the stamp here means the first step does not take the collider for one that has
    // moved.
    n.stamp = c.transform()->ChangeStamp();
    Access::Node(c) = &n;
    // The list stays sorted by serial, which fixes the order in which SyncStructure and
    // SyncColliders handle the colliders.
    auto it =
        std::lower_bound(colliders.begin(), colliders.end(), n.serial,
                         [](const std::unique_ptr<ColliderNode>& a, uint64_t s) { return a->serial < s; });
    colliders.insert(it, std::move(node));
    Attach(n, FindBodyFor(c));
}

void PhysicsWorld::Impl::RemoveCollider(ColliderNode* n) {
    // Pairs go first, while the node and its serial still exist; erasing it from the list at the
    // end destroys the node.
    DropPairsOf(n->serial, true);
    Detach(*n);
    if (Collider* c = n->ref.Get()) Access::Node(*c) = nullptr;
    std::erase_if(colliders, [n](const std::unique_ptr<ColliderNode>& p) { return p.get() == n; });
}

void PhysicsWorld::Impl::AddJoint(Joint& j) {
    auto node = std::make_unique<JointNode>();
    node->owner = &j;
    node->ref = Ref<Joint>(&j);
    Access::Node(j) = node.get();
    joints.push_back(std::move(node));
}

void PhysicsWorld::Impl::RemoveJoint(JointNode* n) {
    if (n->constraint) dynamics->removeConstraint(n->constraint.get());
    n->constraint.reset();
    if (Joint* j = n->ref.Get()) Access::Node(*j) = nullptr;
    std::erase_if(joints, [n](const std::unique_ptr<JointNode>& p) { return p.get() == n; });
}

// Marks the joints touching a body for rebuilding. When the body is going away the constraint is
// removed at once, since it refers to a Bullet body about to be freed; otherwise SyncJoints
// replaces it in the next step.
void PhysicsWorld::Impl::MarkJointsOf(BodyNode* b, bool bodyGone) {
    for (auto& j : joints) {
        if (j->a != b && j->b != b) continue;
        j->dirty = true;
        if (bodyGone && j->constraint) {
            dynamics->removeConstraint(j->constraint.get());
            j->constraint.reset();
            j->a = j->b = nullptr;
        }
    }
}

// ---- [bodies] -----------------------------------------------------------------------------------

void PhysicsWorld::Impl::AddRigid(BodyNode& n) {
    if (n.inWorld) return;
    dynamics->addRigidBody(n.rb.get(), 1, -1);
    n.inWorld = true;
    objectsChanged = true;
}

void PhysicsWorld::Impl::RemoveRigid(BodyNode& n) {
    if (!n.inWorld) return;
    dynamics->removeRigidBody(n.rb.get());
    n.inWorld = false;
    objectsChanged = true;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& r) {
    auto node = std::make_unique<BodyNode>();
    BodyNode& n = *node;
    n.owner = &r;
    n.ref = Ref<Rigidbody>(&r);
    static uint64_t serials = 0;
    n.serial = ++serials;
    n.proxy.body = &n;
    n.layer = r.gameObject()->layer;
    n.compound = std::make_unique<btCompoundShape>(false, 0);
    // Mass 0 and the empty compound are placeholders until RebuildBody sets the real shape and
    // mass. No motion state is given, so transforms are copied by SyncBodies and WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, n.compound.get());
    n.rb = std::make_unique<btRigidBody>(info);
    n.rb->setUserPointer(&n.proxy);
    btTransform t = FrameOf(r.transform());
    n.rb->setWorldTransform(t);
    n.rb->setInterpolationWorldTransform(t);
    n.lastGood = t;
    n.stamp = r.transform()->ChangeStamp();
    Access::Node(r) = &n;
    bodies.push_back(std::move(node));
    // Take over the colliders of this subtree that now find this body nearest.
    Transform* bt = r.transform();
    // A collider further down may already belong to a nearer body, so it is refreshed only if its
    // nearest body has changed.
    for (auto& c : colliders)
        if (c->owner->transform()->IsChildOf(bt) && FindBodyFor(*c->owner) != c->body) Refresh(*c);
    n.compoundDirty = true;
    structureDirty = true;
}

// Joints and the Bullet body go first, then the component's node pointer, so that FindBodyFor no
// longer finds this body.
void PhysicsWorld::Impl::RemoveBody(BodyNode* n) {
    MarkJointsOf(n, true);
    RemoveRigid(*n);
    if (Rigidbody* r = n->ref.Get()) Access::Node(*r) = nullptr;
    // A copy is needed because Detach erases from attached while this loop runs.
    std::vector<ColliderNode*> mine = n->attached;
    for (ColliderNode* c : mine) {
        Detach(*c);
        c->proxy.body = nullptr;
    }
    std::erase_if(bodies, [n](const std::unique_ptr<BodyNode>& p) { return p.get() == n; });
    // Refreshed after the node is gone, so these colliders join a body further up or become
    // static.
    for (ColliderNode* c : mine)
        Refresh(*c);
}

// Copies the component's settings to the Bullet body: mass, inertia, gravity, damping, frozen axes
// and surface. The shape must be in place before this runs, since the inertia and the surface come
// from the children.
void PhysicsWorld::Impl::SetMassProps(BodyNode& n) {
    Rigidbody& r = *n.owner;
    btRigidBody& rb = *n.rb;
    float dt = Time::fixedDeltaTime;
    bool badMass = !(r.mass() > 0) || !std::isfinite(r.mass());
    if (badMass)
        Warn(r, Access::WarnedMass(r), "Rigidbody mass must be positive; the body is kept kinematic");
    n.kinematic = r.isKinematic() || badMass;
    n.detect = r.detectCollisions();
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (n.kinematic) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        if (n.compound->getNumChildShapes() > 0) n.compound->calculateLocalInertia(r.mass(), inertia);
        // With no child shapes, or a degenerate result, the body would have an unusable inertia.
        // The fallback is 2/5 * m * r^2, so a mass of 2 gives 0.2 on each axis.
        if (!(inertia.x() > 0) || !(inertia.y() > 0) || !(inertia.z() > 0)) {
            float i = 0.4f * r.mass() * 0.25f; // a solid ball of radius 0.5
            inertia.setValue(i, i, i);
        }
        rb.setMassProps(r.mass(), inertia);
        // Bullet's setActivationState does not leave DISABLE_DEACTIVATION, so a body that was
        // kinematic has to be forced back before it can sleep again.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    // Without this flag Bullet would overwrite the body's gravity with the world's when it is
    // added, undoing useGravity. The gravity is set after the mass because Bullet stores it as a
    // force scaled by the mass.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(r.useGravity() && !n.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    rb.setDamping(DampingFor(r.drag(), dt), DampingFor(r.angularDrag(), dt));
    RigidbodyConstraints k = r.constraints();
    using RC = RigidbodyConstraints;
    rb.setLinearFactor(btVector3(HasAny(k, RC::FreezePositionX) ? 0 : 1,
                                 HasAny(k, RC::FreezePositionY) ? 0 : 1,
                                 HasAny(k, RC::FreezePositionZ) ? 0 : 1));
    rb.setAngularFactor(btVector3(HasAny(k, RC::FreezeRotationX) ? 0 : 1,
                                  HasAny(k, RC::FreezeRotationY) ? 0 : 1,
                                  HasAny(k, RC::FreezeRotationZ) ? 0 : 1));
    rb.setSleepingThresholds(SLEEP_LINEAR, SLEEP_ANGULAR);
    // A body has one surface in Bullet, so the first child's material speaks for all its
    // colliders; with no child the default friction of 0.6 is used.
    const PhysicMaterial* m = n.children.empty() ? nullptr : &n.children.front()->owner->material();
    rb.setFriction(m ? m->dynamicFriction : 0.6f);
    rb.setRestitution(m ? m->bounciness : 0.0f);
    rb.updateInertiaTensor();
}

// Applies changed settings without rebuilding the shape. A body that is out of the world is left
// out, since the rebuild that returns it filters its pairs afresh.
void PhysicsWorld::Impl::ApplyBodySettings(BodyNode& n) {
    bool was = n.inWorld;
    bool kinematicBefore = n.kinematic, detectBefore = n.detect;
    SetMassProps(n);
    // Pairs were filtered with the old kind of body: let the broadphase look again.
    if (was && (kinematicBefore != n.kinematic || detectBefore != n.detect)) {
        RemoveRigid(n);
        AddRigid(n);
        // The triggers have their own objects and pairs, and the filter reads the body's detect
        // flag for them too, so they are added again as well.
        for (ColliderNode* t : n.triggers) {
            RemoveObject(*t);
            AddObject(*t);
        }
    }
}

// Sorts the attached colliders into simulated children and triggers, finds the centre of mass, and
// builds a compound around it. The body is out of the world meanwhile, and returns as the last
// step, once its shape and mass fit together.
void PhysicsWorld::Impl::RebuildBody(BodyNode& n) {
    RemoveRigid(n);
    Transform* bt = n.owner->transform();
    btTransform frame = FrameOf(bt);
    btTransform inv = frame.inverse();
    n.children.clear();
    n.triggers.clear();
    float volume = 0;
    Vec3 com(0);
    for (ColliderNode* c : n.attached) {
        c->local = inv * ColliderFrameFromTransform(*c);
        c->childIndex = -1;
        if (!c->shape) continue;
        if (c->trigger) {
            n.triggers.push_back(c);
            continue;
        }
        if (c->kind == Collider::ShapeDesc::Mesh) {
            Warn(*c->owner, Access::Warned(*c->owner),
                 "MeshCollider under a Rigidbody is not simulated (triangle meshes are static only)");
            continue;
        }
        // The tiny floor keeps the sum above zero for very small shapes. Each collider's centre is
        // weighted by its volume: equal boxes at x = 0 and x = 2 give com.x = 1, and a box of
        // three times the volume at 2 would give 1.5.
        float v = std::max(Volume(*c), 1e-9f);
        com += FromBt(c->local.getOrigin()) * v;
        volume += v;
        n.children.push_back(c);
    }
    if (volume > 0) com /= volume;
    // One collider at the body's own frame: the body collides with that shape itself, which spares
    // Bullet a compound per contact. The compound is still built, for the inertia (the same either
    // way) and for bodies of several colliders or offset ones.
    n.bare = n.children.size() == 1 && Near(n.children[0]->local, btTransform::getIdentity());
    if (n.bare) {
        n.children[0]->local.setIdentity();
        com = Vec3(0);
    }
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(n.children.size()));
    // The child shapes are shifted by -com because Bullet takes the shape's origin as the centre
    // of mass. BodyObjectFrame and the joint frames rely on the same offset.
    btTransform shift(btQuaternion::getIdentity(), ToBt(-com));
    for (size_t i = 0; i < n.children.size(); ++i) {
        n.children[i]->childIndex = static_cast<int>(i);
        compound->addChildShape(shift * n.children[i]->local, n.children[i]->shape.get());
    }
    // The body is given its new shape before the old compound is replaced and freed, so it does
    // not hold a dangling pointer.
    n.rb->setCollisionShape(n.bare ? n.children[0]->shape.get() : compound.get());
    n.compound = std::move(compound);
    n.com = com;
    btTransform w = frame * btTransform(btQuaternion::getIdentity(), ToBt(com));
    n.rb->setWorldTransform(w);
    n.rb->setInterpolationWorldTransform(w);
    n.lastGood = w;
    n.stamp = bt->ChangeStamp();
    SetMassProps(n);
    // Joint frames are measured from the centre of mass, which may have moved, so they have to be
    // built again.
    MarkJointsOf(&n, false);
    n.compoundDirty = false;
    AddRigid(n);
}

// ---- [step] -------------------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncStructure() {
    if (!structureDirty) return;
    structureDirty = false;
    // The first pass takes every user of an outdated shape out of the world. The next pass frees
    // those shapes, so the two cannot be merged: a body may hold several of them.
    for (auto& c : colliders) {
        if (!c->shapeDirty) continue;
        if (c->body) {
            RemoveRigid(*c->body);
            c->body->compoundDirty = true;
        }
        RemoveObject(*c);
    }
    for (auto& c : colliders)
        if (c->shapeDirty) {
            RebuildShape(*c);
            c->shapeDirty = false;
        }
    for (auto& b : bodies)
        if (b->compoundDirty) RebuildBody(*b);
    for (auto& c : colliders) {
        // Static colliders and triggers get their own object here; a solid collider under a body
        // is part of that body's shape instead.
        bool own = c->shape && (!c->body || c->trigger);
        if (own && !c->object) {
            if (c->body)
                c->local = FrameOf(c->body->owner->transform()).inverse() * ColliderFrameFromTransform(*c);
            AddObject(*c);
        }
    }
}

// Looks for changes to the colliders' objects since the last step. An unchanged stamp ends the
// work early; otherwise the cheapest sufficient action is taken, from moving the object to a full
// refresh.
void PhysicsWorld::Impl::SyncColliders() {
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderNode& c = *colliders[i];
        GameObject* go = c.owner->gameObject();
        if (go->layer != c.layer) {
            c.layer = go->layer;
            if (c.object) {
                RemoveObject(c);
                AddObject(c);
            }
        }
        Transform* t = go->transform();
        uint32_t st = t->ChangeStamp();
        if (st == c.stamp) continue;
        c.stamp = st;
        if (FindBodyFor(*c.owner) != c.body || t->lossyScale() != c.builtScale) {
            Refresh(c);
            continue;
        }
        if (!c.body) {
            PlaceOwnObject(c);
            continue;
        }
        btTransform nl = FrameOf(c.body->owner->transform()).inverse() * ColliderFrameFromTransform(c);
        // When a whole body moves, its colliders' stamps change too, but their offset from the
        // body does not. This check spares the compound a rebuild.
        if (Near(nl, c.local)) continue;
        // A trigger is not part of the compound, so a new offset is enough; SyncBodies places it
        // afterwards.
        if (c.trigger)
            c.local = nl;
        else
            Refresh(c);
    }
    SyncStructure();
}

// Brings each body up to date before the step: layer, a transform moved from outside, then
// requested moves and forces, and last its triggers, which must follow the final placement.
void PhysicsWorld::Impl::SyncBodies(float dt) {
    for (auto& bp : bodies) {
        BodyNode& n = *bp;
        Rigidbody& r = *n.owner;
        btRigidBody& rb = *n.rb;
        GameObject* go = r.gameObject();
        if (go->layer != n.layer) {
            n.layer = go->layer;
            if (n.inWorld) {
                RemoveRigid(n);
                AddRigid(n);
            }
        }
        Transform* t = go->transform();
        btTransform comShift(btQuaternion::getIdentity(), ToBt(n.com));
        // A differing stamp means something other than WriteBack moved the transform. The body is
        // set there directly, with the interpolation frame too, so the jump is not read as speed.
        if (t->ChangeStamp() != n.stamp) {
            btTransform w = FrameOf(t) * comShift;
            rb.setWorldTransform(w);
            rb.setInterpolationWorldTransform(w);
            rb.activate(true);
            n.stamp = t->ChangeStamp();
        }
        n.moved = false;
        // Most bodies have nothing asked of them since the last step.
        if (Access::TakePending(r)) ApplyPending(n, dt);
        // Taken after the pending changes and before the solver, so the speed from before this
        // step's contacts is kept.
        n.preVelocity = FromBt(rb.getLinearVelocity());
        for (ColliderNode* tr : n.triggers)
            PlaceOwnObject(*tr);
    }
}

// MovePosition / MoveRotation and the velocity changes asked for since the last step.
void PhysicsWorld::Impl::ApplyPending(BodyNode& n, float dt) {
    btRigidBody& rb = *n.rb;
    btTransform comShift(btQuaternion::getIdentity(), ToBt(n.com));
    auto p = Access::Take(*n.owner);
    if (p.hasMovePosition || p.hasMoveRotation) {
        // The requested position and rotation are for the game object's origin, so they are
        // applied to that frame and then shifted back to the centre of mass.
        btTransform obj = BodyObjectFrame(n);
        if (p.hasMovePosition) obj.setOrigin(ToBt(p.movePosition));
        if (p.hasMoveRotation) obj.setRotation(ToBt(p.moveRotation));
        btTransform w = obj * comShift;
        rb.setWorldTransform(w);
        // For a kinematic body the old interpolation frame is left in place: Bullet derives the
        // body's velocity from the difference, which lets it push and carry others. A dynamic body
        // is simply placed and keeps its own speed.
        if (!n.kinematic) rb.setInterpolationWorldTransform(w);
        rb.activate(true);
        n.moved = true;
        p.hasMovePosition = p.hasMoveRotation = false;
    }
    if (!n.kinematic) {
        // A force of 10 N on 2 kg over 0.02 s adds 10 * 0.5 * 0.02 = 0.1 m/s. Velocity changes
        // were gathered in deltaV and ignore mass. The factors below drop the frozen axes.
        btVector3 dv = ToBt(p.deltaV + p.force * (rb.getInvMass() * dt));
        btVector3 dw =
            ToBt(p.deltaW) + rb.getInvInertiaTensorWorld() * ToBt(p.torque * dt + p.angularImpulse);
        if (!dv.fuzzyZero() || !dw.fuzzyZero()) {
            rb.setLinearVelocity(rb.getLinearVelocity() + dv * rb.getLinearFactor());
            rb.setAngularVelocity(rb.getAngularVelocity() + dw * rb.getAngularFactor());
            rb.activate(true);
        }
    }
    p.force = p.torque = p.deltaV = p.deltaW = p.angularImpulse = Vec3(0);
}

// Builds or drops constraints so that each joint matches the bodies it now has. It runs after
// SyncBodies, because the joint frames are taken from where the bodies stand at that moment.
void PhysicsWorld::Impl::SyncJoints() {
    for (auto& jp : joints) {
        JointNode& j = *jp;
        Joint& owner = *j.owner;
        auto drop = [&] {
            if (j.constraint) dynamics->removeConstraint(j.constraint.get());
            j.constraint.reset();
            j.a = j.b = nullptr;
        };
        Rigidbody* self = owner.GetComponent<Rigidbody>();
        BodyNode* a = self ? Access::Node(*self) : nullptr;
        Rigidbody* other = owner.connectedBody.Get();
        BodyNode* b = other ? Access::Node(*other) : nullptr;
        if (!owner.connectedBody) {
            Warn(owner, Access::Warned(owner), "Joint has no connected body and does nothing");
            drop();
            continue;
        }
        if (!self || other == self) {
            Warn(owner, Access::Warned(owner),
                 "Joint needs a Rigidbody on its own object, other than the connected one");
            drop();
            continue;
        }
        // A body that exists but has no node is no error: the joint waits without a warning and is
        // tried again in the next step.
        if (!a || !b) {
            drop();
            continue;
        }
        // An intact joint is left alone; rebuilding it would take the present pose as its new rest
        // pose.
        if (j.constraint && j.a == a && j.b == b && !j.dirty) continue;
        drop();
        Transform* t = owner.transform();
        Vec3 x = Normalized(t->rotation() * owner.axis);
        if (x == Vec3(0)) x = t->right();
        Vec3 yHint = t->up();
        if (auto* cj = dynamic_cast<CharacterJoint*>(&owner)) yHint = t->rotation() * cj->swingAxis;
        // Removes the part of the hint that lies along x, leaving y at a right angle. If the hint
        // is parallel to x nothing remains, and the next line takes a cross product with a world
        // axis that x is not close to.
        Vec3 y = Normalized(yHint - x * glm::dot(yHint, x));
        if (y == Vec3(0)) y = Normalized(glm::cross(x, std::fabs(x.y) < 0.9f ? V3::up : V3::right));
        Vec3 z = glm::cross(x, y);
        // The constructor takes rows, so the axes x, y and z end up as the columns of the matrix.
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        btTransform world(basis, ToBt(t->TransformPoint(owner.anchor)));
        btTransform fa = a->rb->getWorldTransform().inverse() * world;
        btTransform fb = b->rb->getWorldTransform().inverse() * world;
        if (auto* cj = dynamic_cast<CharacterJoint*>(&owner)) {
            // Bullet's twist limit is symmetric, so the two limits become a middle and a half
            // width: -20 and 70 give 25 and 45 degrees. The half width is kept at 1 degree or
            // more.
            float mid = (cj->lowTwistLimit + cj->highTwistLimit) * 0.5f * Deg2Rad;
            float twist = std::max(1.0f, std::fabs(cj->highTwistLimit - cj->lowTwistLimit) * 0.5f) * Deg2Rad;
            fa = fa * btTransform(btQuaternion(btVector3(1, 0, 0), mid));
            auto c = std::make_unique<btConeTwistConstraint>(*a->rb, *b->rb, fa, fb);
            c->setLimit(std::max(1.0f, cj->swing2Limit) * Deg2Rad, std::max(1.0f, cj->swing1Limit) * Deg2Rad,
                        twist);
            j.constraint = std::move(c);
        } else {
            j.constraint = std::make_unique<btFixedConstraint>(*a->rb, *b->rb, fa, fb);
        }
        // The second argument turns off collisions between the two joined bodies.
        dynamics->addConstraint(j.constraint.get(), true);
        a->rb->activate(true);
        b->rb->activate(true);
        j.a = a;
        j.b = b;
        j.dirty = false;
    }
}

// Copies the simulated poses to the transforms. Dynamic bodies are written while awake and
// kinematic ones only after a requested move, so resting objects keep their stamps.
void PhysicsWorld::Impl::WriteBack() {
    written.clear();
    bool nested = false;
    for (auto& bp : bodies) {
        BodyNode& n = *bp;
        // Step set this before simulating, so it stays true only for a body asleep both before and
        // after.
        n.still = n.still && !n.rb->isActive();
        if (!n.inWorld) continue;
        if (n.kinematic ? !n.moved : !n.rb->isActive()) continue;
        written.push_back(&n);
        nested = nested || n.owner->transform()->parent() != nullptr;
    }
    // Parents first, so a child body's placement is not moved again by its parent's.
    // Sorted by (depth, place in the list), which keeps the list's order among equals as a stable
    // sort would, without the buffer a stable sort allocates.
    if (nested) {
        byDepth.clear();
        for (size_t i = 0; i < written.size(); ++i) {
            // Depth counts the parents above the body's transform: 0 for a root, 2 for a
            // grandchild. A child written before its parent would be carried off again when the
            // parent moves.
            int d = 0;
            for (Transform* t = written[i]->owner->transform()->parent(); t; t = t->parent())
                ++d;
            byDepth.push_back({d, i});
        }
        std::sort(byDepth.begin(), byDepth.end());
        for (size_t i = 0; i < byDepth.size(); ++i)
            byDepthBodies.push_back(written[byDepth[i].second]);
        written.swap(byDepthBodies);
        byDepthBodies.clear();
    }
    for (BodyNode* n : written) {
        btRigidBody& rb = *n->rb;
        const btTransform& w = rb.getWorldTransform();
        btQuaternion q = w.getRotation();
        Vec3 pos = FromBt(w.getOrigin());
        Quat rot = FromBt(q);
        if (!Finite(pos) || !Finite(rot) || !Finite(FromBt(rb.getLinearVelocity())) ||
            !Finite(FromBt(rb.getAngularVelocity()))) {
            Log::Error("Rigidbody left the world's numbers (not finite); put back where it was (" +
                       n->owner->gameObject()->Path() + ")");
            // Puts back the last finite pose and stops the body, so that one bad value does not
            // spread through contacts to others.
            rb.setWorldTransform(n->lastGood);
            rb.setInterpolationWorldTransform(n->lastGood);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            n->lastGood = w;
        }
        btTransform obj = BodyObjectFrame(*n);
        n->owner->transform()->SetPositionAndRotation(FromBt(obj.getOrigin()), FromBt(obj.getRotation()));
    }
    // A separate pass, because writing one body can change the stamps of transforms below it.
    // Taking the stamps once everything is placed keeps the next step from mistaking this writing
    // for an outside move.
    for (BodyNode* n : written) {
        n->stamp = n->owner->transform()->ChangeStamp();
        for (ColliderNode* c : n->attached)
            c->stamp = c->owner->transform()->ChangeStamp();
        for (ColliderNode* c : n->triggers)
            PlaceOwnObject(*c);
    }
}

// One fixed step, in an order the parts depend on: colliders before bodies, as a rebuild may
// replace a body's shape and centre of mass, and both before joints, which measure from them. A dt
// that is zero, negative or NaN does nothing and is not counted.
void PhysicsWorld::Impl::Step(float dt) {
    if (!(dt > 0)) return;
    ++steps;
    SyncColliders();
    SyncBodies(dt);
    SyncJoints();
    for (auto& b : bodies)
        b->still = b->inWorld && !b->rb->isActive();
    // With 0 substeps allowed, Bullet advances exactly once by dt instead of gathering time and
    // interpolating.
    dynamics->stepSimulation(dt, 0, dt);
    WriteBack();
    CollectNotices(); // reads which static colliders were awake in the step
    LullStatics();
    // Delivered last, when the transforms are written and the static colliders are back to sleep.
    DeliverNotices();
}

} // namespace es
