/*
 * Turns the particles of the ParticleSystem on the same object into one quad mesh and picks the
 * material it is drawn with. Enabling registers the component with the world's ParticleWorld,
 * whose draw pass calls BuildMesh and, when that returns a mesh, DrawnMaterial. The scratch lists
 * and the mesh are kept between frames and overwritten by each build, so a returned mesh pointer
 * shows one frame's quads only until the next BuildMesh.
 */
#include "engine/particles/ParticleSystemRenderer.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

ES_ENUM_NAMES(es::ParticleBlendMode, "Alpha", "Additive")

namespace es {

TexturePtr ParticleSystemRenderer::DefaultTexture() {
    static TexturePtr dot = [] {
        const int n = 32;
        Image img;
        img.width = img.height = n;
        img.pixels.resize(size_t(n * n * 4));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                // The clamp matters in the corners of the image: there the distance reaches about
                // 1.37, where the curve below would climb back to an alpha of about 0.51. At r =
                // 0.5 it gives 1 - 0.25 * 2 = 0.5, stored as 128.
                float r = Clamp01(std::sqrt(dx * dx + dy * dy));
                float a = 1 - r * r * (3 - 2 * r); // smooth fall-off to 0 at the rim
                uint8_t* p = &img.pixels[size_t((y * n + x) * 4)];
                p[0] = p[1] = p[2] = 255;
                p[3] = uint8_t(std::lround(a * 255));
            }
        return std::make_shared<Texture>(std::move(img), TextureFilter::Linear, TextureWrap::Clamp);
    }();
    return dot;
}

void ParticleSystemRenderer::OnEnable() {
    gameObject()->world()->Service<RenderSystem>(); // the frame is drawn even with no mesh in it
    _service = &gameObject()->world()->Service<ParticleWorld>();
    _service->Add(this);
    // The quads' lists get the room of the system's particles now, as the effect is made, so that
    // drawing a growing effect does not grow them frame after frame.
    if (const ParticleSystem* ps = GetComponent<ParticleSystem>())
        Reserve(std::min(size_t(ps->maxParticles), ParticleSystem::PARTICLE_ROOM));
}

// Grows capacity only; the sizes are set by BuildMesh. Each particle takes four corners and six
// indices, so 256 particles reserve 1024 vertices and 1536 indices.
void ParticleSystemRenderer::Reserve(size_t particles) {
    _quads.reserve(particles * 4);
    _order.reserve(particles);
    _depth.reserve(particles);
    if (!_mesh) _mesh = std::make_shared<Mesh>();
    _mesh->positions.reserve(particles * 4);
    _mesh->normals.reserve(particles * 4);
    _mesh->uvs.reserve(particles * 4);
    _mesh->colors.reserve(particles * 4);
    _mesh->indices.reserve(particles * 6);
}

void ParticleSystemRenderer::OnDisable() {
    if (_service) _service->Remove(this);
    _service = nullptr;
}

// An assigned material wins outright, and then blendMode and texture have no effect on it.
// Otherwise the built-in material is cached with the mode and texture it was made for, and
// replaced when either differs, so changing them during play shows at the next draw.
const Material* ParticleSystemRenderer::DrawnMaterial() {
    if (material) return material.get();
    Texture* tex = texture ? texture.get() : DefaultTexture().get();
    if (!_builtIn || _builtInMode != blendMode || _builtInTexture != tex) {
        _builtIn = std::make_shared<Material>("Particle", blendMode == ParticleBlendMode::Additive
                                                              ? RenderMode::Additive
                                                              : RenderMode::Transparent);
        _builtIn->name = "Particles (built-in)";
        _builtIn->mainTexture(texture ? texture : DefaultTexture());
        _builtInMode = blendMode;
        _builtInTexture = tex;
    }
    return _builtIn.get();
}

const Mesh* ParticleSystemRenderer::BuildMesh(Vec3 cameraPosition, Quat cameraRotation) {
    const ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (!ps || !ps->isActiveAndEnabled() || ps->particleCount() == 0) return nullptr;
    // WriteBillboards appends, so last frame's quads must go first.
    _quads.clear();
    ps->WriteBillboards(cameraRotation * V3::right, cameraRotation * V3::up, _quads);
    const size_t count = _quads.size() / 4;

    _order.resize(count);
    for (size_t i = 0; i < count; ++i)
        _order[i] = uint32_t(i);
    // With an assigned material its own render mode decides, not blendMode. Additive quads add up
    // to the same result in any order, so they skip the sort.
    bool alpha =
        material ? material->renderMode != RenderMode::Additive : blendMode == ParticleBlendMode::Alpha;
    if (sortByDistance && alpha) {
        Vec3 forward = cameraRotation * V3::forward;
        _depth.resize(count);
        // Depth is measured along the view direction from the middle of the quad, which is halfway
        // between the opposite corners 0 and 2. Quads at depths 2 and 5 are drawn 5 first, so the
        // nearer one blends over the farther.
        for (size_t i = 0; i < count; ++i)
            _depth[i] = glm::dot(
                (_quads[i * 4].position + _quads[i * 4 + 2].position) * 0.5f - cameraPosition, forward);
        std::sort(_order.begin(), _order.end(),
                  [this](uint32_t a, uint32_t b) { return _depth[a] > _depth[b]; });
    }

    if (!_mesh) _mesh = std::make_shared<Mesh>();
    Mesh& m = *_mesh;
    m.positions.resize(count * 4);
    m.normals.resize(count * 4);
    m.uvs.resize(count * 4);
    m.colors.resize(count * 4);
    m.indices.resize(count * 6);
    const Vec3 towardCamera = cameraRotation * V3::back;
    for (size_t k = 0; k < count; ++k) {
        // Corners are copied out in drawing order, so the sort moves whole quads while the index
        // pattern stays regular: k = 1 uses vertices 4 to 7 and indices 4, 5, 6, 4, 6, 7.
        const BillboardVertex* q = &_quads[size_t(_order[k]) * 4];
        for (int c = 0; c < 4; ++c) {
            m.positions[k * 4 + c] = q[c].position;
            m.normals[k * 4 + c] = towardCamera;
            m.uvs[k * 4 + c] = q[c].uv;
            m.colors[k * 4 + c] = q[c].color;
        }
        uint32_t b = uint32_t(k * 4);
        uint32_t* idx = &m.indices[k * 6];
        idx[0] = b;
        idx[1] = b + 1;
        idx[2] = b + 2;
        idx[3] = b;
        idx[4] = b + 2;
        idx[5] = b + 3;
    }
    m.Apply();
    return _mesh.get();
}

void ParticleSystemRenderer::Reflect(Reflector<ParticleSystemRenderer>& r) {
    r.Field("blendMode", &ParticleSystemRenderer::blendMode);
    r.Field("material", &ParticleSystemRenderer::material);
    r.Field("texture", &ParticleSystemRenderer::texture);
    r.Field("sortByDistance", &ParticleSystemRenderer::sortByDistance);
}

} // namespace es
