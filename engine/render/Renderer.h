// Render: the OpenGL ES 3.0 forward renderer. Each frame the scene (or a test) submits draw commands
// with a camera, one directional light and the environment; the renderer draws the shadow map, the
// sky or clear colour, opaque meshes front to back grouped by material, outlines, transparent and
// additive meshes back to front, world-space canvases, and finally the screen-space 2D layer
// (Renderer2D). The world is left-handed (x right, y up, z forward); only this module converts to
// GL's clip space. Without a GL context the renderer is the null renderer: every call is accepted
// and nothing is drawn.
//
//   Renderer r(app);
//   r.BeginFrame(app.PixelWidth(), app.PixelHeight());
//   r.Submit({mesh.get(), material.get(), model});
//   r.DrawScene(camera, &light, environment);
//   r.ui().DrawText(font, "Hello", {20, 20}, 48, Color::White());
//   r.EndFrame();
//   r.CaptureToPng("shot.png");   // before app.SwapBuffers()
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Quality.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer2D.h"

#include <memory>
#include <string>
#include <vector>

namespace es {

class App;

enum class ClearMode { SolidColor, SkyGradient };

struct RenderCamera {
    Vec3 position{0, 0, -10};
    Quat rotation{1, 0, 0, 0};  // identity looks along +z
    float fieldOfView = 60;     // degrees, vertical
    float nearClipPlane = 0.3f; // world units
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height in world units
    ClearMode clearMode = ClearMode::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    Color skyTop{0.35f, 0.55f, 0.85f, 1}; // sky gradient, top of the screen
    Color skyHorizon{0.8f, 0.87f, 0.95f, 1};
};

struct RenderLight {
    Vec3 direction = Normalized(Vec3(0.3f, -1.0f, 0.5f)); // the way the light travels
    Color color = Color::White();
    float intensity = 1;
    bool shadows = true;         // also needs the quality preset's shadows
    float shadowStrength = 0.8f; // 0 no darkening .. 1 black shadows (ambient still lights them)
    float shadowDistance = 25;   // world units around the camera's focus that the shadow map covers
};

struct RenderEnvironment {
    Color ambient{0.35f, 0.35f, 0.4f, 1};
    bool fog = false;
    Color fogColor{0.8f, 0.87f, 0.95f, 1};
    float fogStart = 30; // world units from the camera
    float fogEnd = 120;
};

struct DrawCommand {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model{1};
    bool castShadows = true;
    // A coarser stand-in with the same shape for the shadow map (the shadow of a sphere needs far
    // fewer faces than its lit surface); null casts with `mesh`.
    const Mesh* shadowMesh = nullptr;
    bool outline = false;
    Color outlineColor{1, 0.85f, 0.2f, 1};
    float outlineWidth = 0.04f; // world units
};

struct RenderStats {
    int drawCalls = 0; // every draw issued this frame, shadows and 2D included
    int shadowDrawCalls = 0;
    int triangles = 0;
    int culled = 0; // meshes outside the camera's view
};

class Renderer {
public:
    // A GL renderer when the App has a context, else the null renderer.
    explicit Renderer(const App& app);
    // The null renderer.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsNull() const { return _null; }

    // Shadows on/off, shadow map size and resolution scale come from the preset.
    void SetQuality(const QualityPreset& preset);
    const QualityPreset& Quality() const { return _quality; }

    // Starts a frame at the App's drawable size (or the last size given).
    void BeginFrame();
    void BeginFrame(int pixelWidth, int pixelHeight);
    void Submit(const DrawCommand& command);
    // Draws the submitted meshes from `camera`; `light` may be null (ambient only).
    void DrawScene(const RenderCamera& camera, const RenderLight* light,
                   const RenderEnvironment& environment);
    // The 2D layer, drawn by EndFrame after the 3D pass. World canvases draw within DrawScene.
    Renderer2D& ui() { return *_ui; }
    void EndFrame();

    const RenderStats& Stats() const { return _stats; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // The camera's matrices for this frame's size (left-handed world to GL clip space).
    Mat4 ViewMatrix(const RenderCamera& camera) const;
    Mat4 ProjectionMatrix(const RenderCamera& camera) const;
    // World point to screen pixels (origin bottom-left) and depth in world units (z); z < 0 behind.
    Vec3 WorldToScreenPoint(const RenderCamera& camera, Vec3 world) const;

    // Reads the back buffer (call before SwapBuffers) into rows top to bottom.
    Image ReadPixels() const;
    // Writes the back buffer as a PNG; false (and a logged reason) on failure or with the null renderer.
    bool CaptureToPng(const std::string& path) const;

private:
    struct Gpu;
    // Draws the casters whose shadows can reach the view into the shadow map.
    void DrawShadowMap(const RenderCamera& camera, const RenderLight& light, const Mat4& viewProj,
                       Mat4& shadowMatrix);
    void DrawMeshes(const std::vector<int>& order, const RenderCamera& camera, const RenderLight* light,
                    const RenderEnvironment& env, const Mat4& viewProj, const Mat4& shadowMatrix,
                    bool shadowsOn);
    // A soft dark disc on the ground under each group of casters, for presets without a shadow map.
    void DrawBlobShadows(const Mat4& viewProj, const RenderLight& light);
    void DrawOutlines(const Mat4& viewProj);
    void BeginScaledTarget();
    // Binds the window's framebuffer with the game's area (the App's, letterboxed) as the viewport
    // and the scissor.
    void BindScreen();
    void EndScaledTarget();

    const App* _app = nullptr;
    bool _null = true;
    QualityPreset _quality;
    int _width = 0, _height = 0;
    int _originX = 0, _originY = 0; // of the game's area in the window's framebuffer
    RenderStats _stats;
    std::vector<DrawCommand> _commands;
    std::vector<int> _opaque, _transparent;
    std::vector<float> _depths;
    std::unique_ptr<Gpu> _gpu;
    std::unique_ptr<Renderer2D> _ui;
};

} // namespace es
