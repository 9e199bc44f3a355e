/*
 * Turns a world's mesh and sprite renderers into draw commands and has them drawn, through two
 * callbacks on the render stage. Collect starts the frame, copies the camera and light and submits
 * the commands; Draw later passes those copies on and ends the frame. The _collected flag links
 * them: it is true only between a Collect that found a camera and the next Draw.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"

#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <climits>

namespace es {

namespace {
// Read once, in the RenderSystem constructor, so changing it leaves existing worlds on the
// renderer they have.
Renderer* g_defaultRenderer = nullptr;
} // namespace

void RenderSystem::SetDefaultRenderer(Renderer* renderer) {
    g_defaultRenderer = renderer;
}

RenderSystem::RenderSystem(World& world) : _world(world), _renderer(g_defaultRenderer) {
    // Collect first and draw last in the render stage, so that 2D and world-canvas draws made by
    // the UI during the stage go into the same frame.
    _collectStage = world.AddStage(
        Stage::Render, [this] { Collect(); }, INT_MIN / 2);
    _drawStage = world.AddStage(
        Stage::Render, [this] { Draw(); }, INT_MAX / 2);
}

// The stage callbacks capture this, so both must be removed before the object goes.
RenderSystem::~RenderSystem() {
    _world.RemoveStage(_collectStage);
    _world.RemoveStage(_drawStage);
}

void RenderSystem::Add(MeshRenderer* r) {
    _meshes.Add(r);
}
void RenderSystem::Remove(MeshRenderer* r) {
    _meshes.Remove(r);
}
void RenderSystem::Add(SpriteRenderer* r) {
    _sprites.Add(r);
}
void RenderSystem::Remove(SpriteRenderer* r) {
    _sprites.Remove(r);
}

void RenderSystem::Collect() {
    _collected = false;
    if (!_renderer || _renderer->IsNull()) return;
    // Runs before the camera check: it empties the last frame's commands and 2D draws even when
    // there is no camera, and refreshes the size read below.
    _renderer->BeginFrame();
    Camera* cam = Camera::main();
    if (!cam) return;
    cam->SetPixelSize(_renderer->Width(), _renderer->Height());
    _camera = cam->ToRenderCamera();
    Light* light = Light::main();
    _hasLight = light != nullptr;
    if (light) {
        _light.direction = light->transform()->forward();
        _light.color = light->color;
        _light.intensity = light->intensity;
        _light.shadows = light->shadows;
        _light.shadowStrength = light->shadowStrength;
        _light.shadowDistance = light->shadowDistance;
    }
    // Names are resolved only when the list differs from the cached copy, so an unknown layer is
    // warned about once per change, not every frame. Layers 3 and 5 give 8 | 32 = 40.
    if (const auto& names = _renderer->Quality().shadowlessLayers; names != _shadowlessNames) {
        _shadowlessNames = names;
        _shadowlessMask = 0;
        for (const std::string& n : names) {
            int layer = LayerMask::NameToLayer(n);
            if (layer >= 0)
                _shadowlessMask |= 1u << layer;
            else
                Log::Warning("quality " + _renderer->Quality().name + ": shadowless layer \"" + n +
                             "\" is not a layer of the project");
        }
    }
    _meshes.ForEach([&](MeshRenderer& mr) {
        MeshRenderer* r = &mr;
        const Mesh* mesh = r->DrawnMesh();
        const Material* material = r->DrawnMaterial();
        // Submit asserts both pointers, so incomplete renderers are dropped here.
        if (!mesh || !material) return;
        DrawCommand c;
        c.mesh = mesh;
        c.material = material;
        c.model = r->transform()->localToWorldMatrix();
        c.castShadows = r->castShadows && !LayerMask(_shadowlessMask).Contains(r->gameObject()->layer);
        if (c.castShadows) c.shadowMesh = r->ShadowMesh();
        if (Outline* o = r->GetComponent<Outline>(); o && o->enabled()) {
            c.outline = true;
            c.outlineColor = o->outlineColor;
            c.outlineWidth = o->outlineWidth;
        }
        _renderer->Submit(c);
    });
    // Commands hold a raw mesh pointer until Draw; the static MeshPtr keeps the shared quad alive
    // that long.
    static const MeshPtr quad = Primitives::Quad();
    _sprites.ForEach([&](SpriteRenderer& sr) {
        SpriteRenderer* s = &sr;
        Vec2 size = s->DrawnSize();
        Transform* t = s->transform();
        Mat4 model;
        if (s->billboard) {
            // Keeps its position and scale, turned to face the camera.
            model = glm::translate(Mat4(1), t->position()) * glm::mat4_cast(_camera.rotation) *
                    glm::scale(Mat4(1), t->lossyScale() * Vec3(size, 1));
        } else {
            // The size applies first, in local space: size 2 by 1 under a scale of 3 stretches the
            // quad by 6 and 3.
            model = t->localToWorldMatrix() * glm::scale(Mat4(1), Vec3(size, 1));
        }
        DrawCommand c;
        c.mesh = quad.get();
        c.material = &s->DrawMaterial();
        c.model = model;
        c.castShadows = false;
        _renderer->Submit(c);
    });
    _collected = true;
}

void RenderSystem::Draw() {
    if (!_renderer || _renderer->IsNull()) return;
    if (_collected) {
        // The environment is read here rather than in Collect, so changes made during the stage
        // still reach this frame.
        _renderer->DrawScene(_camera, _hasLight ? &_light : nullptr, environment);
    } else {
        // No camera: a black screen rather than whatever the last frame left.
        RenderCamera none;
        none.backgroundColor = Color::Black();
        _renderer->DrawScene(none, nullptr, environment);
    }
    // Also reached without a camera, so 2D draws still appear over the black screen.
    _renderer->EndFrame();
    _collected = false;
}

} // namespace es
