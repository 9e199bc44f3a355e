// Camera: where the scene is seen from. The renderer draws from Camera::main() each frame: the
// first enabled camera tagged "MainCamera", else the first enabled camera.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace es {

struct RenderCamera;

enum class CameraClearFlags { SolidColor, Skybox }; // Skybox: a vertical sky gradient

class Camera : public Behaviour {
public:
    float fieldOfView = 60;     // degrees, vertical
    float nearClipPlane = 0.3f; // world units
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height, world units
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    Color skyTop{0.35f, 0.55f, 0.85f, 1};
    Color skyHorizon{0.8f, 0.87f, 0.95f, 1};

    static Camera* main();

    // Screen size in pixels this camera last drew at (the window's; 540 × 1170 before the first frame).
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    float aspect() const { return float(_pixelWidth) / float(_pixelHeight); }
    // World point to screen pixels (origin bottom-left), z = distance ahead of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Screen pixels and a distance ahead of the camera to a world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Unit world direction from the camera through a screen pixel.
    Vec3 ScreenPointToDirection(Vec2 screen) const;

    // The renderer's description of this camera.
    RenderCamera ToRenderCamera() const;
    void SetPixelSize(int width, int height);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<Camera>& r);

private:
    Mat4 ViewProjection() const;
    int _pixelWidth = 540, _pixelHeight = 1170;
};

} // namespace es
