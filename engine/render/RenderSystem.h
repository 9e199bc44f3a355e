// RenderSystem: the world's link to the renderer. At the render stage it collects the enabled
// renderers of active objects and draws them from Camera::main() with the first enabled Light and
// the environment below; 2D and UI draws made during the render stage follow. With no renderer, or
// the null renderer, it does nothing.
//
//   Renderer renderer(app);
//   RenderSystem::SetDefaultRenderer(&renderer);   // every world uses it
//   world.Step(dt);                                 // draws
//   renderer.CaptureToPng(path); app.SwapBuffers();
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace es {

class MeshRenderer;
class SpriteRenderer;

class RenderSystem : public WorldService {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    // The renderer new worlds draw with (not owned); null for none.
    static void SetDefaultRenderer(Renderer* renderer);
    void SetRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* GetRenderer() const { return _renderer; }

    // Ambient light and fog of this world.
    RenderEnvironment environment;

    // Called by the renderers as they are enabled and disabled.
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(SpriteRenderer* r);
    void Remove(SpriteRenderer* r);
    int RendererCount() const { return _meshes.Count() + _sprites.Count(); }

    // Stage work: gathers draws (start of the render stage) and draws them (end of it).
    void Collect();
    void Draw();

private:
    World& _world;
    Renderer* _renderer = nullptr;
    World::StageId _collectStage = 0, _drawStage = 0;
    ComponentList<MeshRenderer> _meshes;
    ComponentList<SpriteRenderer> _sprites;
    bool _collected = false;
    RenderCamera _camera;
    RenderLight _light;
    bool _hasLight = false;
    // The preset's shadowless layers as a mask, resolved again when the preset's list changes.
    std::vector<std::string> _shadowlessNames;
    uint32_t _shadowlessMask = 0;
};

} // namespace es
