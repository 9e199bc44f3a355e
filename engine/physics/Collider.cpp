/*
 * Ties a collider component to its node in the physics world: enabling adds it, disabling or
 * destroying removes it. A null node means the collider is not in the simulation, so setters then
 * only store their value and queries fall back to the object's position.
 */
#include "engine/physics/Collider.h"

#include "engine/content/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"

namespace es {

using namespace physics_detail;

namespace {
// Incremented before use, so serials start at 1.
uint64_t gColliderSerials = 0;
}

void Collider::Reflect(Reflector<Collider>& r) {
    r.Field("isTrigger", &Collider::_isTrigger);
    r.Field("material", &Collider::_material);
}

Collider::Collider() : _serial(++gColliderSerials) {}

Collider::~Collider() {
    if (_node && _world) _world->impl().RemoveCollider(_node);
}

void Collider::OnEnable() {
    if (_node) return;
    _world = &gameObject()->world()->Service<PhysicsWorld>();
    _world->impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (_node) _world->impl().RemoveCollider(_node);
}

void Collider::ShapeChanged() {
    if (_node) _world->impl().Refresh(*_node);
}

void Collider::isTrigger(bool trigger) {
    // Setting the same value again must not drop the pairs of a collider already in contact.
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (!_node) return;
    _world->impl().DropPairsOf(_serial, true);
    ShapeChanged();
}

void Collider::material(const PhysicMaterial& m) {
    _material = m;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return _node && _node->body ? _node->body->owner : nullptr;
}

Bounds Collider::bounds() const {
    // Without a node the box has no size.
    if (!_node) return {transform()->position(), Vec3(0)};
    _world->impl().SyncStructure();
    return _world->impl().ColliderBounds(*_node);
}

Vec3 Collider::ClosestPoint(Vec3 p) const {
    if (!_node) return transform()->position();
    _world->impl().SyncStructure();
    return _world->impl().ClosestPoint(*_node, p);
}

} // namespace es
