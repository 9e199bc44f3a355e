// Trigger and collision notices: pairs are read from Bullet's manifolds after the step, compared
// with the previous step's pairs (enter, stay, exit), and delivered from a snapshot.
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>

namespace es {

using namespace physics_detail;

namespace {

// Bullet also keeps points for shapes that are close but still apart. A gap of 0.008 counts as
// touching here, one of 0.02 does not, and overlaps (negative distances) always count.
constexpr float TOUCH_DISTANCE = 0.01f; // metres
// The notices that carry contact points.
constexpr uint32_t POINT_HOOKS = HOOK_COLLISION_ENTER | HOOK_COLLISION_STAY;

// Finds the collider behind one side of a contact. An object of the collider's own answers
// directly. A bare body collides with its child's shape itself, so the child index means nothing
// there and its one child is taken. Otherwise the index selects from the compound's children, and
// one outside the list, such as -1, gives null.
ColliderNode* NodeOf(const btCollisionObject* o, int childIndex) {
    auto* x = static_cast<Proxy*>(o->getUserPointer());
    if (!x) return nullptr;
    if (x->single) return x->single;
    if (x->body && x->body->bare) return x->body->children.front();
    if (!x->body || childIndex < 0 || childIndex >= static_cast<int>(x->body->children.size()))
        return nullptr;
    return x->body->children[childIndex];
}

// By the time notices are collected the solver has already changed a dynamic body's velocity, so
// the value saved before the step is used. A kinematic body reports its current Bullet velocity,
// and a static collider reports zero.
Vec3 VelocityOf(const ColliderNode* n) {
    if (!n || !n->body) return Vec3(0);
    if (n->body->kinematic) return FromBt(n->body->rb->getLinearVelocity());
    return n->body->preVelocity;
}

// The user pointer of the Bullet object a collider collides through.
Proxy* ObjectProxy(ColliderNode& n) {
    // This has to be the same proxy that the manifold's object carries, because CollectNotices
    // asks Unread once through the manifold and again through the pair, and both answers must
    // agree.
    if (n.object) return &n.proxy;
    return n.body && n.childIndex >= 0 ? &n.body->proxy : nullptr;
}

bool IsDynamic(const ColliderNode* n) {
    return n->body && !n->body->kinematic;
}

// Orders pairs by first serial, then second, so (1, 9) comes before (2, 3). The sort of raw
// contacts and the merge with the previous pairs both depend on this one order.
bool Less(uint64_t a0, uint64_t b0, uint64_t a1, uint64_t b1) {
    return a0 < a1 || (a0 == a1 && b0 < b1);
}

uint32_t HookOf(NoticeKind k) {
    switch (k) {
    case NoticeKind::TriggerEnter:
        return HOOK_TRIGGER_ENTER;
    case NoticeKind::TriggerStay:
        return HOOK_TRIGGER_STAY;
    case NoticeKind::TriggerExit:
        return HOOK_TRIGGER_EXIT;
    case NoticeKind::CollisionEnter:
        return HOOK_COLLISION_ENTER;
    case NoticeKind::CollisionStay:
        return HOOK_COLLISION_STAY;
    case NoticeKind::CollisionExit:
        return HOOK_COLLISION_EXIT;
    }
    return 0;
}

// The notices some component of `go` overrides (its type says so; see TypeInfo::hooks).
uint32_t HooksOf(const GameObject* go) {
    uint32_t m = 0;
    if (go)
        for (auto& c : go->Components())
            m |= c->Type().hooks;
    return m;
}

// The notices a collider's side of a pair is listened for: on its own object or its body's.
uint32_t Listening(GameObject* self, GameObject* body) {
    return HooksOf(self) | (body != self ? HooksOf(body) : 0);
}

// With a null `other` all four pointers become null, which is how an exit notice looks when the
// other collider is gone.
void FillOther(Collision& c, Collider* other) {
    c.collider = other;
    c.rigidbody = other ? other->attachedRigidbody() : nullptr;
    c.gameObject = c.rigidbody ? c.rigidbody->gameObject() : other ? other->gameObject() : nullptr;
    c.transform = c.gameObject ? c.gameObject->transform() : nullptr;
}

} // namespace

const ContactPoint& Collision::GetContact(int index) const {
    // An exit notice has a contactCount of 0, so no index is valid for it.
    ES_ASSERT(index >= 0 && index < contactCount,
              "GetContact was asked for an index outside 0..contactCount-1");
    return contacts[index];
}

uint32_t PhysicsWorld::Impl::ListenersOf(ColliderNode& n) const {
    // The added 1 keeps the stored version away from 0, the value of a node that was never read,
    // so the first call always scans the components.
    uint64_t version = GameObject::ComponentsVersion() + 1;
    if (n.listeningVersion != version) {
        n.listeningVersion = version;
        n.listening = Listening(n.owner->gameObject(), BodyObject(n));
    }
    return n.listening;
}

// The answer is stored as false first, so each early return leaves a valid negative result for the
// rest of the step. A collider with its own object qualifies only when it is static, was not kept
// awake and has no listener for contact points. A body must have slept through the step, and a
// single child with such a listener is enough to have its manifolds read.
bool PhysicsWorld::Impl::FindUnread(Proxy* x) const {
    x->unreadStep = steps;
    x->unread = false;
    if (ColliderNode* n = x->single) { // a static collider, or a trigger riding on a body (never asleep)
        x->unread = !n->body && !n->awake && !(ListenersOf(*n) & POINT_HOOKS);
        return x->unread;
    }
    if (!x->body || !x->body->still) return false;
    for (ColliderNode* c : x->body->children)
        if (ListenersOf(*c) & POINT_HOOKS) return false;
    x->unread = true;
    return true;
}

// Forgets every pair of one collider. When exits are wanted they are queued for the next
// CollectNotices, with the object and body object recorded now, while the collider can still name
// them. A side whose collider is already gone, or that nobody listens on, gets no exit.
void PhysicsWorld::Impl::DropPairsOf(uint64_t serial, bool deliverExit) {
    for (size_t i = 0; i < pairs.size();) {
        PairState& p = pairs[i];
        if (p.a != serial && p.b != serial) {
            ++i;
            continue;
        }
        if (deliverExit) {
            NoticeKind k = p.trigger ? NoticeKind::TriggerExit : NoticeKind::CollisionExit;
            for (int side = 0; side < 2; ++side) {
                Ref<Collider> self = side == 0 ? p.ra : p.rb, other = side == 0 ? p.rb : p.ra;
                Collider* s = self.Get();
                if (!s) continue;
                Rigidbody* body = s->attachedRigidbody();
                GameObject* bodyObject = body ? body->gameObject() : nullptr;
                if (!(Listening(s->gameObject(), bodyObject) & HookOf(k))) continue;
                pendingExits.push_back(
                    {k, self, other, Ref<GameObject>(s->gameObject()), Ref<GameObject>(bodyObject), -1});
            }
        }
        // Erasing moves the next pair into slot `i`, so the index stays put. It also keeps the
        // remaining pairs sorted, which the merge in CollectNotices needs.
        pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void PhysicsWorld::Impl::CollectNotices() {
    // Bullet leaves the manifold of two sleeping objects as it was, so what was read from it
    // before still holds, unless objects came or went since (their manifolds with them).
    carryPairs = !objectsChanged;
    objectsChanged = false;
    raw.clear();
    int nm = dispatcher->getNumManifolds();
    for (int i = 0; i < nm; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        // Both sides must agree: if only one object slept, the narrow phase may have changed the
        // manifold, and if either side wants points they have to be read again.
        if (Unread(static_cast<Proxy*>(m->getBody0()->getUserPointer())) &&
            Unread(static_cast<Proxy*>(m->getBody1()->getUserPointer())))
            continue; // its pairs are carried over below
        ColliderNode *last0 = nullptr, *last1 = nullptr;
        bool pointsRead = true;
        for (int c = 0; c < m->getNumContacts(); ++c) {
            const btManifoldPoint& pt = m->getContactPoint(c);
            if (pt.getDistance() > TOUCH_DISTANCE) continue;
            ColliderNode* n0 = NodeOf(m->getBody0(), pt.m_index0);
            ColliderNode* n1 = NodeOf(m->getBody1(), pt.m_index1);
            if (!n0 || !n1 || n0 == n1) continue;
            // One manifold of a compound can hold points of several children, so the test is
            // redone whenever the pair changes. The first point of a run is kept in any case; four
            // points of one pair without point listeners leave one raw contact.
            if (n0 != last0 || n1 != last1) {
                last0 = n0;
                last1 = n1;
                // Contact points reach only collision enter and stay listeners; a pair without
                // one needs a single contact to be known as touching.
                pointsRead =
                    !n0->trigger && !n1->trigger && ((ListenersOf(*n0) | ListenersOf(*n1)) & POINT_HOOKS);
            } else if (!pointsRead) {
                continue;
            }
            RawContact r;
            // The lower serial becomes `a`, whichever way round Bullet stored the objects. With
            // serials 7 and 3, the second object becomes `a`, the two points trade places and the
            // normal is negated, so that it still points from b towards a.
            if (n0->serial < n1->serial) {
                r = {n0->serial,
                     n1->serial,
                     n0,
                     n1,
                     FromBt(pt.getPositionWorldOnA()),
                     FromBt(pt.getPositionWorldOnB()),
                     FromBt(pt.m_normalWorldOnB),
                     pt.getDistance()};
            } else {
                r = {n1->serial,
                     n0->serial,
                     n1,
                     n0,
                     FromBt(pt.getPositionWorldOnB()),
                     FromBt(pt.getPositionWorldOnA()),
                     -FromBt(pt.m_normalWorldOnB),
                     pt.getDistance()};
            }
            raw.push_back(r);
        }
    }
    // Group by pair (the sort is deterministic for the same manifolds, so runs repeat).
    std::sort(raw.begin(), raw.end(),
              [](const RawContact& x, const RawContact& y) { return Less(x.a, x.b, y.a, y.b); });

    notices.clear();
    collisionsUsed = 0;
    // Exits queued by DropPairsOf go in first, ahead of anything found in this step's contacts.
    notices.insert(notices.end(), pendingExits.begin(), pendingExits.end());
    pendingExits.clear();
    nextPairs.clear();

    auto build = [&](NoticeKind kind, ColliderNode* self, ColliderNode* other, size_t from, size_t to,
                     bool selfIsA) {
        Notice n{kind,
                 self->ref,
                 other->ref,
                 Ref<GameObject>(self->owner->gameObject()),
                 Ref<GameObject>(BodyObject(*self)),
                 -1};
        if (kind == NoticeKind::CollisionEnter || kind == NoticeKind::CollisionStay) {
            // Pool entries are reused from step to step together with their contact vectors. The
            // notice stores an index and not a pointer, since growing the pool can move its
            // entries.
            if (collisionsUsed == static_cast<int>(collisionPool.size())) collisionPool.emplace_back();
            Collision& c = collisionPool[collisionsUsed];
            n.collision = collisionsUsed++;
            FillOther(c, other->owner);
            c.relativeVelocity = VelocityOf(other) - VelocityOf(self);
            c.contacts.clear();
            for (size_t k = from; k < to; ++k) {
                const RawContact& r = raw[k];
                ContactPoint cp;
                cp.point = (r.pointA + r.pointB) * 0.5f;
                // Each side sees the normal pointing towards itself. For a box `a` resting on a
                // floor `b`, normalToA is (0, 1, 0): the box gets that and the floor gets (0, -1,
                // 0).
                cp.normal = selfIsA ? r.normalToA : -r.normalToA;
                cp.separation = r.distance;
                cp.thisCollider = self->owner;
                cp.otherCollider = other->owner;
                c.contacts.push_back(cp);
            }
            c.contactCount = static_cast<int>(c.contacts.size());
        }
        notices.push_back(n);
    };
    // Builds a notice only for a side that some component listens to.
    auto emit = [&](NoticeKind kind, ColliderNode* self, ColliderNode* other, size_t from, size_t to,
                    bool selfIsA) {
        if (ListenersOf(*self) & HookOf(kind)) build(kind, self, other, from, to, selfIsA);
    };

    // Merges two lists in the same order, the grouped raw contacts and the previous pairs. With
    // previous pairs (1, 2) and (3, 4) and new groups (1, 2) and (1, 5), the first match is a
    // stay, (1, 5) is an enter, and (3, 4), left without a group, is an exit.
    size_t pi = 0;
    size_t k = 0;
    while (k < raw.size() || pi < pairs.size()) {
        size_t to = k;
        while (to < raw.size() && raw[to].a == raw[k].a && raw[to].b == raw[k].b)
            ++to;
        bool haveGroup = k < raw.size();
        bool havePrev = pi < pairs.size();
        bool prevFirst = havePrev && (!haveGroup || Less(pairs[pi].a, pairs[pi].b, raw[k].a, raw[k].b));
        if (prevFirst) {
            PairState& p = pairs[pi++];
            if (Unread(ObjectProxy(*p.na)) && Unread(ObjectProxy(*p.nb))) {
                // Slept through the step, its manifold skipped above: still touching.
                NoticeKind kind = p.trigger ? NoticeKind::TriggerStay : NoticeKind::CollisionStay;
                // The empty contact range loses nothing: an unread side has no listener for
                // collision enter or stay, so only trigger stays can come out of here.
                emit(kind, p.na, p.nb, 0, 0, true);
                emit(kind, p.nb, p.na, 0, 0, false);
                nextPairs.push_back(std::move(p));
                continue;
            }
            // Stopped touching.
            Collider* ca = p.ra.Get();
            Collider* cb = p.rb.Get();
            ColliderNode* na = ca ? Access::Node(*ca) : nullptr;
            ColliderNode* nb = cb ? Access::Node(*cb) : nullptr;
            NoticeKind kind = p.trigger ? NoticeKind::TriggerExit : NoticeKind::CollisionExit;
            // Building either side's notice reads both nodes, so the exit needs both colliders to
            // be alive and registered.
            if (na && nb) {
                emit(kind, na, nb, 0, 0, true);
                emit(kind, nb, na, 0, 0, false);
            }
            continue;
        }
        ColliderNode* na = raw[k].na;
        ColliderNode* nb = raw[k].nb;
        bool same = havePrev && pairs[pi].a == raw[k].a && pairs[pi].b == raw[k].b;
        bool trigger = na->trigger || nb->trigger;
        // Two solid colliders where neither is dynamic, such as a kinematic platform against a
        // static wall, raise nothing. Their pair is not remembered either, so if one turns dynamic
        // while touching, the next collection reports an enter.
        bool counts = trigger || IsDynamic(na) || IsDynamic(nb);
        if (same) ++pi;
        if (!counts) {
            k = to;
            continue;
        }
        NoticeKind kind = trigger ? (same ? NoticeKind::TriggerStay : NoticeKind::TriggerEnter)
                                  : (same ? NoticeKind::CollisionStay : NoticeKind::CollisionEnter);
        emit(kind, na, nb, k, to, true);
        emit(kind, nb, na, k, to, false);
        nextPairs.push_back({raw[k].a, raw[k].b, na->ref, nb->ref, na, nb, trigger});
        k = to;
    }
    // Pairs were appended in merge order, so the new list is already sorted for the next step. The
    // old one keeps its storage for reuse.
    pairs.swap(nextPairs);
    // Outside this function Unread must answer false.
    carryPairs = false;
}

// Hooks run game code that can destroy or switch off objects named in later notices, so references
// are resolved again for each notice. One whose own collider is gone is skipped, while a missing
// other collider is passed on as null. The collider's object is served before the body's.
void PhysicsWorld::Impl::DeliverNotices() {
    delivering = true;
    for (size_t i = 0; i < notices.size(); ++i) {
        Notice& n = notices[i];
        if (!n.self) continue;
        Collider* other = n.other.Get();
        const Collision* col = nullptr;
        if (n.kind == NoticeKind::CollisionExit) {
            // Exit data is filled at delivery, so it reflects whether the other collider still
            // exists. It has no contacts and a zero relative velocity.
            exitScratch = Collision{};
            FillOther(exitScratch, other);
            col = &exitScratch;
        } else if (n.collision >= 0) {
            col = &collisionPool[n.collision];
        }
        uint32_t hook = HookOf(n.kind);
        GameObject* objects[2] = {n.selfObject.Get(), n.bodyObject.Get()};
        // When the body sits on the collider's own object, clearing the second entry keeps its
        // hooks from running twice.
        if (objects[1] == objects[0]) objects[1] = nullptr;
        for (GameObject* go : objects) {
            if (!go || !go->activeInHierarchy()) continue;
            // Targets are gathered before any hook runs, because a hook may add or remove
            // components and disturb the loop over them. Each is checked again just before its
            // call, as an earlier hook may have destroyed or deactivated it.
            targets.clear();
            // Only behaviours set the notice hooks of their type.
            for (auto& c : go->Components())
                if (c->Type().hooks & hook) targets.emplace_back(static_cast<Behaviour*>(c.get()));
            for (auto& r : targets) {
                Behaviour* b = r.Get();
                if (!b || !b->gameObject()->activeInHierarchy()) continue;
                switch (n.kind) {
                case NoticeKind::TriggerEnter:
                    Guarded(b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); });
                    break;
                case NoticeKind::TriggerStay:
                    Guarded(b, "OnTriggerStay", [&] { b->OnTriggerStay(other); });
                    break;
                case NoticeKind::TriggerExit:
                    Guarded(b, "OnTriggerExit", [&] { b->OnTriggerExit(other); });
                    break;
                case NoticeKind::CollisionEnter:
                    Guarded(b, "OnCollisionEnter", [&] { b->OnCollisionEnter(*col); });
                    break;
                case NoticeKind::CollisionStay:
                    Guarded(b, "OnCollisionStay", [&] { b->OnCollisionStay(*col); });
                    break;
                case NoticeKind::CollisionExit:
                    Guarded(b, "OnCollisionExit", [&] { b->OnCollisionExit(*col); });
                    break;
                }
            }
        }
    }
    delivering = false;
}

} // namespace es
