/*
 * Chooses the mesh and material a renderer is drawn with, and registers it with the world's
 * RenderSystem while enabled. An assigned mesh wins over the primitive name, and the renderer's
 * own material over the shared one. Meshes looked up by name are kept with that name, so the
 * lookup repeats only when the name changes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ReportOnce.h"

namespace es {

Material* MeshRenderer::material() {
    // Once the copy exists, assigning sharedMaterial directly changes nothing drawn here;
    // SetSharedMaterial or ResetMaterial drops the copy.
    if (!_own) _own = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>("Lit");
    return _own.get();
}

const Material* MeshRenderer::DrawnMaterial() const {
    if (_own) return _own.get();
    if (sharedMaterial) return sharedMaterial.get();
    static const MaterialPtr missing = [] {
        auto m = std::make_shared<Material>("Unlit");
        m->name = "Missing material";
        m->color(Color(1, 0, 1, 1));
        return m;
    }();
    ReportOnce("MeshRenderer on " + gameObject()->Path() + " has no material; showing magenta");
    return missing.get();
}

const Mesh* MeshRenderer::ShadowMesh() const {
    if (mesh || primitive.empty()) return nullptr;
    if (_shadowName != primitive) {
        _shadowName = primitive;
        _shadowMesh = Primitives::ShadowStandIn(primitive);
    }
    return _shadowMesh.get();
}

const Mesh* MeshRenderer::DrawnMesh() const {
    if (mesh) return mesh.get();
    if (primitive.empty()) return nullptr;
    if (_primitiveName != primitive) {
        _primitiveName = primitive;
        _primitiveMesh = Primitives::Named(primitive);
        if (!_primitiveMesh) {
            ReportOnce("MeshRenderer on " + gameObject()->Path() + ": no primitive named \"" + primitive +
                       "\"; showing a box");
            // The box is kept under the unknown name, so the failed lookup is not repeated.
            _primitiveMesh = Primitives::Named("Box");
        }
    }
    return _primitiveMesh.get();
}

void MeshRenderer::OnEnable() {
    gameObject()->world()->Service<RenderSystem>().Add(this);
}
void MeshRenderer::OnDisable() {
    gameObject()->world()->Service<RenderSystem>().Remove(this);
}

void MeshRenderer::Reflect(Reflector<MeshRenderer>& r) {
    r.Field("mesh", &MeshRenderer::mesh);
    r.Field("primitive", &MeshRenderer::primitive);
    r.Field("sharedMaterial", &MeshRenderer::sharedMaterial);
    r.Field("castShadows", &MeshRenderer::castShadows);
}

} // namespace es
