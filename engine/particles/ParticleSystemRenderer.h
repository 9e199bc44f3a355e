// ParticleSystemRenderer: draws the ParticleSystem on the same object as camera-facing quads. Each
// frame at Stage::Render (between the RenderSystem's gathering and drawing) the particles become
// one mesh in world space, submitted with `material` when one is set, else with a built-in
// material on the Particle shader: `texture` (a soft round dot when empty) tinted by each
// particle's colour, alpha-blended or additive as `blendMode` says. Alpha-blended particles are
// sorted far to near from the camera.
//
//   {"type": "ParticleSystemRenderer", "blendMode": "Additive", "texture": "Textures/Spark"}
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace es {

template <class T> class Reflector;
class ParticleWorld;
struct BillboardVertex;

enum class ParticleBlendMode { Alpha, Additive };

class ParticleSystemRenderer : public Behaviour {
public:
    ParticleBlendMode blendMode = ParticleBlendMode::Alpha;
    MaterialPtr material;       // empty = the built-in particle material
    TexturePtr texture;         // for the built-in material; empty = a soft round dot
    bool sortByDistance = true; // far to near (only alpha blending needs it)

    // Rebuilds the quads of this frame's particles facing a camera at `cameraPosition` turned by
    // `cameraRotation`; null when there is nothing to draw.
    const Mesh* BuildMesh(Vec3 cameraPosition, Quat cameraRotation);
    // What the quads are drawn with.
    const Material* DrawnMaterial();

    // The shared soft dot: white, alpha falling smoothly from the centre to the rim.
    static TexturePtr DefaultTexture();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<ParticleSystemRenderer>& r);

private:
    // Room in the quads' lists and the mesh for this many particles.
    void Reserve(size_t particles);
    MeshPtr _mesh;
    MaterialPtr _builtIn;
    ParticleBlendMode _builtInMode = ParticleBlendMode::Alpha;
    Texture* _builtInTexture = nullptr;
    std::vector<BillboardVertex> _quads; // scratch
    std::vector<uint32_t> _order;        // scratch
    std::vector<float> _depth;           // scratch
    ParticleWorld* _service = nullptr;
};

} // namespace es
