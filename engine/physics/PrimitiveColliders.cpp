// The box, sphere and capsule colliders: their fields and shape descriptions.
#include "engine/content/Reflect.h"
#include "engine/physics/Collider.h"

namespace es {

// Each collider here pairs setters, which store a value and then call ShapeChanged, with a
// Describe that copies the current fields into a ShapeDesc. Reflect binds names to the members
// themselves, not to the setters, so the binding itself carries no ShapeChanged call.
void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
    r.Field("center", &BoxCollider::_center);
    r.Field("size", &BoxCollider::_size);
}

void BoxCollider::center(Vec3 c) {
    _center = c;
    ShapeChanged();
}
// The field is assigned before ShapeChanged, so a Describe call made from that point on reports
// the new size.
void BoxCollider::size(Vec3 s) {
    _size = s;
    ShapeChanged();
}
void BoxCollider::Describe(ShapeDesc& out) const {
    out.kind = ShapeDesc::Box;
    out.center = _center;
    out.size = _size;
}

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
    r.Field("center", &SphereCollider::_center);
    r.Field("radius", &SphereCollider::_radius);
}

void SphereCollider::center(Vec3 c) {
    _center = c;
    ShapeChanged();
}
void SphereCollider::radius(float r) {
    _radius = r;
    ShapeChanged();
}
// Writes only kind, center and radius; size, height and direction keep whatever the caller's
// ShapeDesc held, so kind must decide which fields are read.
void SphereCollider::Describe(ShapeDesc& out) const {
    out.kind = ShapeDesc::Sphere;
    out.center = _center;
    out.radius = _radius;
}

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
    r.Field("center", &CapsuleCollider::_center);
    r.Field("radius", &CapsuleCollider::_radius);
    r.Field("height", &CapsuleCollider::_height);
    r.Field("direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::center(Vec3 c) {
    _center = c;
    ShapeChanged();
}
void CapsuleCollider::radius(float r) {
    _radius = r;
    ShapeChanged();
}
void CapsuleCollider::height(float h) {
    _height = h;
    ShapeChanged();
}
// The axis is an int stored as passed, and Describe hands it on unchanged.
void CapsuleCollider::direction(int axis) {
    _direction = axis;
    ShapeChanged();
}
void CapsuleCollider::Describe(ShapeDesc& out) const {
    out.kind = ShapeDesc::Capsule;
    out.center = _center;
    out.radius = _radius;
    out.height = _height;
    out.direction = _direction;
}

} // namespace es
