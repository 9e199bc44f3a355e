// MeshCollider: a static triangle mesh (level geometry). It collides as a static shape only: one
// under a Rigidbody is reported and left out of the body.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"

#include <memory>
#include <vector>

namespace es {

class MeshCollider : public Collider {
public:
    const std::shared_ptr<PhysicsMesh>& sharedMesh() const { return _sharedMesh; }
    void sharedMesh(std::shared_ptr<PhysicsMesh> mesh);
    // Copies triangles in (for instance a render mesh's positions and indices).
    void SetTriangles(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices);

    void Describe(ShapeDesc& out) const override;
    static void Reflect(Reflector<MeshCollider>& r);

private:
    std::shared_ptr<PhysicsMesh> _sharedMesh;
};

} // namespace es
