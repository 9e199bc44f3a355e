// Collider: a shape on an object. It belongs to the nearest enabled Rigidbody on its object or
// above it (one compound body with child offsets); with none it is static, and moving its transform
// moves it in the world. Its size follows the transform's lossy scale. A trigger collider takes no
// part in contacts and raises OnTrigger* notices instead.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

namespace es {

class PhysicsWorld;
class Rigidbody;
struct PhysicsMesh;
namespace physics_detail {
struct ColliderNode;
struct Access;
} // namespace physics_detail

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void isTrigger(bool trigger);
    const PhysicMaterial& material() const { return _material; }
    void material(const PhysicMaterial& m);

    // The body this collider is part of, or null when it is static (or not in the world).
    Rigidbody* attachedRigidbody() const;
    // World-space bounds (zero-sized at the transform when the collider is not in the world).
    Bounds bounds() const;
    // The point of the collider nearest to `p` (p itself when inside).
    Vec3 ClosestPoint(Vec3 p) const;
    Vec3 ClosestPointOnBounds(Vec3 p) const { return bounds().ClosestPoint(p); }
    // Creation order, used to order query results and notices.
    uint64_t Serial() const { return _serial; }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<Collider>& r);

    // What the physics world builds; filled by each collider type (sizes before scaling).
    struct ShapeDesc {
        enum Kind { Box, Sphere, Capsule, Mesh } kind = Box;
        Vec3 center{0};
        Vec3 size{1};
        float radius = 0.5f;
        float height = 2;
        int direction = 1;
        const PhysicsMesh* mesh = nullptr;
    };
    virtual void Describe(ShapeDesc& out) const = 0;

protected:
    Collider();
    // Call when a field that shapes the collider changed.
    void ShapeChanged();

private:
    friend struct physics_detail::Access;
    bool _isTrigger = false;
    PhysicMaterial _material;
    uint64_t _serial;
    bool _warned = false;
    PhysicsWorld* _world = nullptr;
    physics_detail::ColliderNode* _node = nullptr;
};

class BoxCollider : public Collider {
public:
    Vec3 center() const { return _center; }
    void center(Vec3 c);
    Vec3 size() const { return _size; } // metres, before scaling; each > 0
    void size(Vec3 s);
    void Describe(ShapeDesc& out) const override;
    static void Reflect(Reflector<BoxCollider>& r);

private:
    Vec3 _center{0};
    Vec3 _size{1};
};

class SphereCollider : public Collider {
public:
    Vec3 center() const { return _center; }
    void center(Vec3 c);
    float radius() const { return _radius; } // metres, before scaling (by the largest axis); > 0
    void radius(float r);
    void Describe(ShapeDesc& out) const override;
    static void Reflect(Reflector<SphereCollider>& r);

private:
    Vec3 _center{0};
    float _radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    Vec3 center() const { return _center; }
    void center(Vec3 c);
    float radius() const { return _radius; } // metres; > 0
    void radius(float r);
    float height() const { return _height; } // metres end to end, caps included (at least 2 * radius)
    void height(float h);
    int direction() const { return _direction; } // axis of the capsule: 0 = x, 1 = y, 2 = z
    void direction(int axis);
    void Describe(ShapeDesc& out) const override;
    static void Reflect(Reflector<CapsuleCollider>& r);

private:
    Vec3 _center{0};
    float _radius = 0.5f;
    float _height = 2;
    int _direction = 1;
};

} // namespace es
