/*
 * Stands between game code and a Bullet body held through _node, which is tested before use
 * because the object may have no body in the world. Setting changes are checked, stored in members
 * and mostly pushed on through Apply. Velocity, position and rotation writes reach Bullet at once,
 * while forces, torques and move targets gather in members marked by _pending until a physics step
 * takes them. Placement is shared with the transform, and the node's stamp tells which of the two
 * is newer.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/ValueCheck.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"

#include <cmath>
#include <limits>

namespace es {

using namespace physics_detail;

namespace {
// The largest finite float, so the content ranges below end at a finite number where the setters
// pass INFINITY.
constexpr double MAX_FLOAT = std::numeric_limits<float>::max();
}

// Constraints in content: a number (the bits), one name, or a list of names.
template <> struct Codec<RigidbodyConstraints> : SimpleClone<RigidbodyConstraints> {
    // The value read replaces what f held. A list is combined with OR, so ["FreezePositionX",
    // "FreezeRotationY"] sets both bits and an empty list gives None.
    static void Load(RigidbodyConstraints& f, const Json& j, LoadContext& c) {
        static const std::pair<const char*, RigidbodyConstraints> NAMES[] = {
            {"None", RigidbodyConstraints::None},
            {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
            {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
            {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
            {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
            {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
            {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
            {"FreezePosition", RigidbodyConstraints::FreezePosition},
            {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
            {"FreezeAll", RigidbodyConstraints::FreezeAll}};
        auto one = [&](const Json& e) {
            // The mask keeps bits 1 to 6 and silently drops the rest: 127 loads as 126, and 129
            // loads as 0.
            if (e.is_number_integer()) return static_cast<RigidbodyConstraints>(e.get<uint32_t>() & 126u);
            if (e.is_string())
                for (auto& [name, v] : NAMES)
                    if (e.get<std::string>() == name) return v;
            // Reached by unknown names and by other JSON types, fractions included. The lambda has
            // no value to return after this, so it depends on Fail not coming back.
            c.Fail("constraint bits (a number) or names such as \"FreezeRotation\", \"FreezePositionY\"");
        };
        if (j.is_array()) {
            f = RigidbodyConstraints::None;
            for (auto& e : j)
                f = f | one(e);
        } else {
            f = one(j);
        }
    }
};

// Binds the members themselves, so a write through these pointers skips the setters' checks and
// their Apply. The ranges state the limits for content instead.
void Rigidbody::Reflect(Reflector<Rigidbody>& r) {
    r.Field("mass", &Rigidbody::_mass).Range(0, MAX_FLOAT);
    r.Field("drag", &Rigidbody::_drag).Range(0, MAX_FLOAT);
    r.Field("angularDrag", &Rigidbody::_angularDrag).Range(0, MAX_FLOAT);
    r.Field("isKinematic", &Rigidbody::_isKinematic);
    r.Field("useGravity", &Rigidbody::_useGravity);
    r.Field("constraints", &Rigidbody::_constraints);
    r.Field("maxDepenetrationVelocity", &Rigidbody::_maxDepenetrationVelocity).Range(0, MAX_FLOAT);
    r.Field("detectCollisions", &Rigidbody::_detectCollisions);
}

// Covers a body destroyed while it still has a node. _world stays null until the first OnEnable,
// hence the second test.
Rigidbody::~Rigidbody() {
    if (_node && _world) _world->impl().RemoveBody(_node);
}

void Rigidbody::OnEnable() {
    // A second call must not add the body twice. No method here assigns _node, so AddBody and
    // RemoveBody have to keep it in step for this test to hold.
    if (_node) return;
    _world = &gameObject()->world()->Service<PhysicsWorld>();
    _world->impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (_node) _world->impl().RemoveBody(_node);
}

// Without a node there is nothing to update. The settings wait in the members, and AddBody is
// handed the whole object.
void Rigidbody::Apply() {
    if (_node) _world->impl().ApplyBodySettings(*_node);
}

// Callers test this before they touch any state, so a refused vector leaves members, transform and
// Bullet body as they were. A NaN let through would spread into each sum it joins.
bool Rigidbody::CheckFinite(Vec3 v, const char* what) const {
    if (Finite(v)) return true;
    Log::Error(std::string("Rigidbody refused ") + what + " that is not finite (" + gameObject()->Path() +
               ")");
    return false;
}

void Rigidbody::mass(float kg) {
    // Zero is within the limits here. The old value is still in _mass when the check runs and
    // stays there on refusal.
    if (!AcceptValue(*this, "mass", kg, 0, INFINITY, _mass)) return;
    _mass = kg;
    Apply();
}
void Rigidbody::drag(float d) {
    if (!AcceptValue(*this, "drag", d, 0, INFINITY, _drag)) return;
    _drag = d;
    Apply();
}
void Rigidbody::angularDrag(float d) {
    if (!AcceptValue(*this, "angularDrag", d, 0, INFINITY, _angularDrag)) return;
    _angularDrag = d;
    Apply();
}
void Rigidbody::isKinematic(bool k) {
    // Setting the same value again, for example every frame, costs no settings update.
    if (_isKinematic == k) return;
    _isKinematic = k;
    Apply();
}
void Rigidbody::useGravity(bool g) {
    if (_useGravity == g) return;
    _useGravity = g;
    Apply();
}
void Rigidbody::constraints(RigidbodyConstraints c) {
    _constraints = c;
    Apply();
}
void Rigidbody::maxDepenetrationVelocity(float v) {
    if (!AcceptValue(*this, "maxDepenetrationVelocity", v, 0, INFINITY, _maxDepenetrationVelocity)) return;
    // Stored without Apply, unlike the other settings.
    _maxDepenetrationVelocity = v;
}
void Rigidbody::detectCollisions(bool d) {
    if (_detectCollisions == d) return;
    _detectCollisions = d;
    Apply();
}

Vec3 Rigidbody::velocity() const {
    return _node ? FromBt(_node->rb->getLinearVelocity()) : Vec3(0);
}
void Rigidbody::velocity(Vec3 v) {
    // The finite check comes first, so a bad value is logged even when there is no body. The
    // node's own kinematic flag is asked rather than _isKinematic, because a body without mass is
    // kinematic too.
    if (!CheckFinite(v, "a velocity") || !_node || _node->kinematic) return;
    _node->rb->setLinearVelocity(ToBt(v));
    // Bullet does not integrate a sleeping body, so without waking it the new velocity would have
    // no effect.
    _node->rb->activate(true);
}
Vec3 Rigidbody::angularVelocity() const {
    return _node ? FromBt(_node->rb->getAngularVelocity()) : Vec3(0);
}
void Rigidbody::angularVelocity(Vec3 w) {
    if (!CheckFinite(w, "an angular velocity") || !_node || _node->kinematic) return;
    _node->rb->setAngularVelocity(ToBt(w));
    _node->rb->activate(true);
}

// A transform moved by game code since the last step is where the body goes at the next one, so
// reads follow it (a tweened jump of a moving figure then carries the figure along).
Vec3 Rigidbody::position() const {
    if (!_node || transform()->ChangeStamp() != _node->stamp) return transform()->position();
    // Bullet's transform sits at the centre of mass, so the object's own origin has to be worked
    // out from it.
    return FromBt(_world->impl().BodyObjectFrame(*_node).getOrigin());
}
void Rigidbody::position(Vec3 p) {
    if (!CheckFinite(p, "a position")) return;
    transform()->position(p);
    if (!_node) return;
    btTransform w(_node->rb->getWorldTransform().getRotation(), ToBt(p));
    // Moves from the object's origin to its centre of mass in body axes. With p (5,0,0) and com
    // (0,1,0), an unrotated body lands at (5,1,0), and one turned 90 degrees about z at (4,0,0).
    w = w * btTransform(btQuaternion::getIdentity(), ToBt(_node->com));
    _node->rb->setWorldTransform(w);
    // Bullet keeps a separate transform for interpolation. Setting both makes this a jump instead
    // of a blend from the old place.
    _node->rb->setInterpolationWorldTransform(w);
    _node->rb->activate(true);
    // Taken after the transform write above. An older stamp would make this teleport look like a
    // move by game code still to be followed.
    _node->stamp = transform()->ChangeStamp();
}
Quat Rigidbody::rotation() const {
    if (!_node || transform()->ChangeStamp() != _node->stamp) return transform()->rotation();
    // The centre of mass offset is a pure translation, so the rotation needs no correction.
    return FromBt(_node->rb->getWorldTransform().getRotation());
}
void Rigidbody::rotation(Quat q) {
    if (!Finite(q)) {
        Log::Error("Rigidbody refused a rotation that is not finite (" + gameObject()->Path() + ")");
        return;
    }
    // Read before the transform turns, because that write changes the stamp position() compares.
    // Holding this point fixed makes the body turn about its object's origin, not its centre of
    // mass.
    Vec3 p = position();
    transform()->rotation(q);
    if (!_node) return;
    btTransform w(ToBt(glm::normalize(q)), ToBt(p));
    w = w * btTransform(btQuaternion::getIdentity(), ToBt(_node->com));
    _node->rb->setWorldTransform(w);
    _node->rb->setInterpolationWorldTransform(w);
    _node->rb->activate(true);
    _node->stamp = transform()->ChangeStamp();
}
Vec3 Rigidbody::worldCenterOfMass() const {
    if (!_node) return transform()->position();
    return FromBt(_node->rb->getCenterOfMassPosition());
}

// One target is kept, so the last call before a step wins. It is independent of the MoveRotation
// target.
void Rigidbody::MovePosition(Vec3 p) {
    if (!CheckFinite(p, "a MovePosition target")) return;
    _movePosition = p;
    _hasMovePosition = true;
    _pending = true;
}
void Rigidbody::MoveRotation(Quat q) {
    // The dot product is the squared length, so this refuses quaternions shorter than about 1e-6,
    // which cannot be normalised to a meaningful direction.
    if (!Finite(q) || glm::dot(q, q) < 1e-12f) {
        Log::Error("Rigidbody refused a MoveRotation target that is not a finite rotation (" +
                   gameObject()->Path() + ")");
        return;
    }
    _moveRotation = glm::normalize(q);
    _hasMoveRotation = true;
    _pending = true;
}

// Calls add up, and different modes may be mixed before one step. Force stays in newtons, while
// the other modes become a change of speed here, using the mass and time step at the moment of the
// call.
void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    if (!CheckFinite(f, "a force")) return;
    _pending = true;
    switch (mode) {
    case ForceMode::Force:
        _force += f;
        break;
    case ForceMode::Acceleration:
        // An acceleration of 10 with a step of 0.02 s adds 0.2 m/s.
        _deltaV += f * Time::fixedDeltaTime;
        break;
    case ForceMode::Impulse:
        // An impulse of 10 on 2 kg adds 5 m/s. Without mass it is dropped, as the division would
        // give infinity.
        if (_mass > 0) _deltaV += f / _mass;
        break;
    case ForceMode::VelocityChange:
        _deltaV += f;
        break;
    }
}
void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) {
    AddForce(rotation() * f, mode);
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    if (!CheckFinite(t, "a torque")) return;
    _pending = true;
    switch (mode) {
    case ForceMode::Force:
        _torque += t;
        break;
    case ForceMode::Acceleration:
        _deltaW += t * Time::fixedDeltaTime;
        break;
    case ForceMode::Impulse:
        // Kept undivided, unlike a linear impulse: resistance to turning depends on the axis, so
        // one number such as the mass cannot convert it.
        _angularImpulse += t;
        break;
    case ForceMode::VelocityChange:
        _deltaW += t;
        break;
    }
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    if (!CheckFinite(f, "a force") || !CheckFinite(p, "a force position")) return;
    // The mass-free modes are their massful twins scaled by the mass.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // The torque below must come from a real force, so the mass is multiplied in first. An
        // acceleration of 3 on 2 kg becomes 6 N, which still moves the centre at 3 m/s². Without
        // mass the push becomes zero.
        f *= _mass > 0 ? _mass : 0.0f;
        mode = mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse;
    }
    AddForce(f, mode);
    // The lever arm runs from the centre of mass, so a push through it causes no turning. A force
    // (0,0,10) applied 2 m along x gives a torque of (0,-20,0).
    AddTorque(glm::cross(p - worldCenterOfMass(), f), mode);
}

// Lowering the centre by `upwards` tilts the push towards up. The push acts at the collider point
// nearest to that lowered centre, so it can also spin the body.
void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwards, ForceMode mode) {
    if (!std::isfinite(force) || !CheckFinite(centre, "an explosion centre")) return;
    Vec3 from = centre - Vec3(0, upwards, 0);
    Vec3 at = ClosestPoint(from);
    Vec3 d = at - from;
    float dist = glm::length(d);
    if (radius > 0 && dist > radius) return;
    // Falls linearly to zero at the edge: with radius 10 and distance 4, a force of 100 pushes
    // with 60. A radius of zero or less means no limit and no falloff.
    float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // At distance zero, as when the centre lies inside a collider, there is no direction to
    // normalise, so the push goes up.
    Vec3 dir = dist > EPSILON ? d / dist : V3::up;
    AddForceAtPosition(dir * force * falloff, at, mode);
}

void Rigidbody::Sleep() {
    if (_node && !_node->kinematic) {
        // Velocities are cleared so that the body does not resume its old motion when woken.
        // Forces already queued are left in place.
        _node->rb->setLinearVelocity(btVector3(0, 0, 0));
        _node->rb->setAngularVelocity(btVector3(0, 0, 0));
        _node->rb->setActivationState(ISLAND_SLEEPING);
    }
}
void Rigidbody::WakeUp() {
    if (_node) _node->rb->activate(true);
}
bool Rigidbody::IsSleeping() const {
    return _node && _node->rb->getActivationState() == ISLAND_SLEEPING;
}

Bounds Rigidbody::bounds() const {
    Vec3 p = position();
    if (!_node) return {p, Vec3(0)};
    auto& impl = _world->impl();
    // Comes before the walk over `attached`, here and in ClosestPoint.
    impl.SyncStructure();
    bool any = false;
    Bounds b{p, Vec3(0)};
    for (ColliderNode* c : _node->attached) {
        if (!c->shape) continue;
        Bounds cb = impl.ColliderBounds(*c);
        // The first box replaces the starting point instead of growing it. Otherwise a collider
        // spanning x 2 to 3 on a body at 0 would report 0 to 3. Triggers count here, though
        // ClosestPoint skips them.
        if (any)
            b.Encapsulate(cb);
        else
            b = cb;
        any = true;
    }
    return b;
}

// Works on one box around all the colliders, so the result can lie in empty space between them.
Vec3 Rigidbody::ClosestPointOnBounds(Vec3 p) const {
    return bounds().ClosestPoint(p);
}

// Keeps the nearest answer over the solid colliders, and the first one on a tie. With no node or
// no solid collider the body's position is returned, which AddExplosionForce then uses as its
// point of attack.
Vec3 Rigidbody::ClosestPoint(Vec3 p) const {
    if (!_node) return position();
    auto& impl = _world->impl();
    impl.SyncStructure();
    Vec3 best = position();
    float bestD = std::numeric_limits<float>::infinity();
    for (ColliderNode* c : _node->attached) {
        if (!c->shape || c->trigger) continue;
        Vec3 q = impl.ClosestPoint(*c, p);
        float d = Distance(q, p);
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

} // namespace es
