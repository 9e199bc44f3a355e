// Sphere-overlap and ray queries: broadphase candidates, then an exact test per collider.
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>

namespace es {

using namespace physics_detail;

// The filter shared by the overlap and ray queries. A node whose shape was rejected in
// RebuildShape is skipped. The layer is read from the game object, not from the node's stored
// copy, so a layer changed since the last step already counts here.
bool PhysicsWorld::Impl::Passes(const ColliderNode& n, LayerMask mask, QueryTriggerInteraction q) const {
    if (!n.shape) return false;
    if (!mask.Contains(n.owner->gameObject()->layer)) return false;
    return !(n.trigger && q == QueryTriggerInteraction::Ignore);
}

namespace {

// Visitor for the broadphase trees: each leaf touching the query's box arrives in Process, and the
// colliders within the radius are appended to impl->candidates. The box is larger than the sphere,
// so Test still has to measure.
struct OverlapCollector : btDbvt::ICollide {
    PhysicsWorld::Impl* impl;
    Vec3 centre;
    float radius;
    LayerMask mask;
    QueryTriggerInteraction q;
    void Test(ColliderNode* n) {
        if (!impl->Passes(*n, mask, q)) return;
        // ClosestPoint hands back the centre itself when it lies inside a solid shape, which gives
        // a distance of 0 and a hit even for radius 0. Touching counts: a ball of radius 1 at the
        // origin, asked from (3, 0, 0) with radius 2, gives 2 <= 2.
        float d = Distance(impl->ClosestPoint(*n, centre), centre);
        if (d <= radius) impl->candidates.push_back({n, d});
    }
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* x = o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
        if (!x) return;
        // The single test must come first, because a trigger under a body has both pointers set.
        // The body's children hold no triggers; those arrive through their own objects, so no
        // collider is tested twice.
        if (x->single)
            Test(x->single);
        else if (x->body)
            for (ColliderNode* c : x->body->children)
                Test(c);
    }
};

// Ray callback with two modes. By default it keeps the nearest hit in best and shortens the ray as
// it goes; with all set it leaves the ray at full length and gathers one hit per collider into
// hits, which must then point to a vector.
struct RayCollector : btCollisionWorld::RayResultCallback {
    PhysicsWorld::Impl* impl;
    LayerMask mask;
    QueryTriggerInteraction q;
    btVector3 from, to;
    bool all = false;
    std::vector<RaycastHit>* hits = nullptr;
    RaycastHit best;
    float length = 0;

    RayCollector(PhysicsWorld::Impl* world, Vec3 origin, Vec3 direction, float maxDistance, LayerMask layers,
                 QueryTriggerInteraction triggers)
        : impl(world), mask(layers), q(triggers), from(ToBt(origin)),
          to(ToBt(origin + direction * maxDistance)), length(maxDistance) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* x = o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
        if (!x) return false;
        // A body is let through unfiltered because its colliders may sit on different layers;
        // addSingleResult filters once the collider that was hit is known.
        return x->single ? impl->Passes(*x->single, mask, q) : true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* x = static_cast<Proxy*>(r.m_collisionObject->getUserPointer());
        ColliderNode* n = x ? x->single : nullptr;
        // A bare body collides with its single collider's shape directly, so Bullet supplies no
        // child index and the first child is the one hit.
        if (x && !n && x->body && x->body->bare) {
            n = x->body->children.front();
        } else if (x && !n && x->body && r.m_localShapeInfo) {
            // For a compound, Bullet reports the child's index in m_triangleIndex. RebuildBody
            // adds the child shapes in the order of children, so the index fits that list.
            int i = r.m_localShapeInfo->m_triangleIndex;
            if (i >= 0 && i < static_cast<int>(x->body->children.size())) n = x->body->children[i];
        }
        // Returning the unchanged fraction drops this hit without shortening the ray, so a
        // filtered collider does not hide what lies behind it.
        if (!n || !impl->Passes(*n, mask, q)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        h.normal = Normalized(FromBt(normal));
        // The fraction runs from 0 to 1 along the ray: 0.25 on a 40 m ray is 10 m. This gives
        // metres because RayArgs has normalised the direction.
        h.distance = r.m_hitFraction * length;
        h.collider = n->owner;
        h.rigidbody = n->body ? n->body->owner : nullptr;
        h.transform = h.rigidbody ? h.rigidbody->transform() : n->owner->transform();
        if (all) {
            // A mesh can report several triangles along one ray. The nearest is kept, so a
            // collider appears once in the result.
            for (auto& e : *hits)
                if (e.collider == h.collider) {
                    if (h.distance < e.distance) e = h;
                    return m_closestHitFraction;
                }
            hits->push_back(h);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        // hasHit() looks at this member, so Raycast would report a miss without it. The all mode
        // returns earlier and its caller reads the vector instead.
        m_collisionObject = r.m_collisionObject;
        best = h;
        return r.m_hitFraction;
    }
};

} // namespace

// Common core of the overlap calls. It leaves the matches in candidates, nearest first, and
// returns their number; the list holds until the next call clears it, so callers copy from it at
// once.
int PhysicsWorld::Impl::Overlap(Vec3 centre, float radius, LayerMask mask, QueryTriggerInteraction q) {
    candidates.clear();
    // Written as !(radius >= 0) so that NaN is refused along with negative values.
    if (!Finite(centre) || !(radius >= 0) || !std::isfinite(radius)) {
        Log::Error("OverlapSphere: refused a centre or radius that is not finite (or a negative radius)");
        return 0;
    }
    // Builds shapes and objects still waiting from registration or a refresh, so a collider added
    // since the last step can be found.
    SyncStructure();
    OverlapCollector collect;
    collect.impl = this;
    collect.centre = centre;
    collect.radius = radius;
    collect.mask = mask;
    collect.q = q;
    btDbvtVolume vol = btDbvtVolume::FromMM(ToBt(centre - Vec3(radius)), ToBt(centre + Vec3(radius)));
    // Bullet's dynamic-tree broadphase keeps two trees, one for moving and one for settled
    // proxies, and both must be searched. The shared stack spares an allocation per query.
    for (auto& set : broadphase->m_sets)
        set.collideTVNoStackAlloc(set.m_root, vol, stack, collect);
    // Equal distances, such as several colliders containing the centre at 0, are ordered by serial
    // so the result does not depend on tree layout.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.node->serial < b.node->serial;
    });
    return static_cast<int>(candidates.size());
}

int PhysicsWorld::OverlapSphereNonAlloc(Vec3 centre, float radius, Collider** results, int capacity,
                                        LayerMask mask, QueryTriggerInteraction triggers) {
    ES_ASSERT(capacity >= 0 && (results || capacity == 0),
              "OverlapSphereNonAlloc needs a buffer of `capacity` slots");
    // With 5 matches and a capacity of 3, the 3 nearest are written and 3 is returned; the caller
    // is not told of the others.
    int n = std::min(_impl->Overlap(centre, radius, mask, triggers), capacity);
    for (int i = 0; i < n; ++i)
        results[i] = _impl->candidates[i].node->owner;
    return n;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(centre, radius, out, mask, triggers);
    return out;
}

void PhysicsWorld::OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out, LayerMask mask,
                                 QueryTriggerInteraction triggers) {
    int n = _impl->Overlap(centre, radius, mask, triggers);
    out.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        out[size_t(i)] = _impl->candidates[size_t(i)].node->owner;
}

namespace {
// Checks and rewrites the ray in place: the direction becomes unit length and the distance is
// capped. Numbers that are not finite are logged, while a zero direction or a distance of 0 or
// less just means no hit.
bool RayArgs(Vec3 origin, Vec3& direction, float& maxDistance) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        Log::Error("Raycast: refused an origin, direction or distance that is not finite");
        return false;
    }
    direction = Normalized(direction);
    if (direction == Vec3(0) || !(maxDistance > 0)) return false;
    // An infinite distance passes the NaN test above and is cut here, which keeps the ray's end
    // point finite.
    maxDistance = std::min(maxDistance, PhysicsWorld::MAX_RAY_DISTANCE);
    return true;
}
} // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    if (!RayArgs(origin, direction, maxDistance)) return false;
    _impl->SyncStructure();
    RayCollector cb(_impl.get(), origin, direction, maxDistance, mask, triggers);
    _impl->dynamics->rayTest(cb.from, cb.to, cb);
    // On a miss, hit is left as the caller passed it.
    if (!cb.hasHit()) return false;
    hit = cb.best;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    if (!RayArgs(origin, direction, maxDistance)) return hits;
    _impl->SyncStructure();
    RayCollector cb(_impl.get(), origin, direction, maxDistance, mask, triggers);
    cb.all = true;
    cb.hits = &hits;
    _impl->dynamics->rayTest(cb.from, cb.to, cb);
    // Hits arrive in the order of the broadphase walk, so they are sorted by distance, with the
    // collider's serial settling ties.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->Serial() < b.collider->Serial();
    });
    return hits;
}

// ---- free functions on the running world --------------------------------------------------------

namespace Physics {
namespace {
PhysicsWorld& Current() {
    World* w = World::Current();
    ES_ASSERT(w, "Physics queries need a running World");
    return w->Service<PhysicsWorld>();
}
} // namespace

int OverlapSphereNonAlloc(Vec3 centre, float radius, Collider** results, int capacity, LayerMask mask,
                          QueryTriggerInteraction triggers) {
    return Current().OverlapSphereNonAlloc(centre, radius, results, capacity, mask, triggers);
}
std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, LayerMask mask,
                                     QueryTriggerInteraction triggers) {
    return Current().OverlapSphere(centre, radius, mask, triggers);
}
void OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out, LayerMask mask,
                   QueryTriggerInteraction triggers) {
    Current().OverlapSphere(centre, radius, out, mask, triggers);
}
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
             QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
             QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Current().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}
std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                   QueryTriggerInteraction triggers) {
    return Current().RaycastAll(origin, direction, maxDistance, mask, triggers);
}
Vec3 gravity() {
    return Current().gravity();
}
} // namespace Physics

} // namespace es
