// MeshRenderer: draws a mesh with a material at its object's transform. `sharedMaterial` is the
// asset, shared by every renderer that uses it; material() gives this renderer its own copy the
// first time it is called (copy on write), so changing its colour leaves the others alone.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <string>

namespace es {

class MeshRenderer : public Behaviour {
public:
    MeshPtr mesh;
    // A generated mesh by name ("Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad",
    // "RoundedBox"), used when `mesh` is empty.
    std::string primitive;
    MaterialPtr sharedMaterial;
    bool castShadows = true;

    // This renderer's own material, copied from sharedMaterial on first call (a default Lit material
    // when there is none). Later calls return the same copy.
    Material* material();
    bool HasOwnMaterial() const { return _own != nullptr; }
    // Makes `m` the shared material and drops this renderer's own copy, so `m` is what is drawn.
    void SetSharedMaterial(MaterialPtr m) {
        sharedMaterial = std::move(m);
        _own.reset();
    }
    // What is drawn: the own copy if made, else the shared asset, else the magenta "missing
    // material" (reported once for this object).
    const Material* DrawnMaterial() const;
    // Drops this renderer's own copy, so it draws sharedMaterial again.
    void ResetMaterial() { _own.reset(); }
    const Mesh* DrawnMesh() const;
    // What the shadow map draws instead of DrawnMesh(): a primitive's coarse stand-in; null when
    // the drawn mesh itself casts.
    const Mesh* ShadowMesh() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<MeshRenderer>& r);

private:
    MaterialPtr _own;
    mutable MeshPtr _primitiveMesh;
    mutable std::string _primitiveName;
    mutable MeshPtr _shadowMesh;
    mutable std::string _shadowName;
};

} // namespace es
