/*
 * Keeps a list of enabled cameras and converts between world space and screen pixels for each one.
 * OnEnable() and OnDisable() maintain the list, and main() picks from it for the current world.
 * The conversions read the transform and lens fields on every call, so nothing needs refreshing
 * after a change. They also depend on the size last given to SetPixelSize().
 */
#include "engine/render/Camera.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <vector>

ES_ENUM_NAMES(es::CameraClearFlags, "SolidColor", "Skybox")

namespace es {

namespace {
// Shared by all worlds and kept in the order of enabling. It holds raw pointers, so a camera must
// be disabled before it is destroyed.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Camera* Camera::main() {
    World* w = World::Current();
    Camera* first = nullptr;
    for (Camera* c : Enabled()) {
        if (c->gameObject()->world() != w) continue;
        // A tagged camera wins at once, even when an untagged one was enabled earlier; `first` is
        // only the fallback.
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Camera::SetPixelSize(int width, int height) {
    // At least 1, because aspect() and ScreenToWorldPoint() divide by these.
    _pixelWidth = std::max(width, 1);
    _pixelHeight = std::max(height, 1);
}

RenderCamera Camera::ToRenderCamera() const {
    RenderCamera c;
    c.position = transform()->position();
    c.rotation = transform()->rotation();
    c.fieldOfView = fieldOfView;
    c.nearClipPlane = nearClipPlane;
    c.farClipPlane = farClipPlane;
    c.orthographic = orthographic;
    c.orthographicSize = orthographicSize;
    c.clearMode = clearFlags == CameraClearFlags::Skybox ? ClearMode::SkyGradient : ClearMode::SolidColor;
    c.backgroundColor = backgroundColor;
    c.skyTop = skyTop;
    c.skyHorizon = skyHorizon;
    return c;
}

Mat4 Camera::ViewProjection() const {
    RenderCamera c = ToRenderCamera();
    // The conjugate of a unit quaternion is its inverse, so this undoes the camera's translation
    // first and its rotation second.
    Mat4 view = glm::mat4_cast(glm::conjugate(c.rotation)) * glm::translate(Mat4(1), -c.position);
    Mat4 proj = orthographic
                    ? glm::orthoLH_NO(-orthographicSize * aspect(), orthographicSize * aspect(),
                                      -orthographicSize, orthographicSize, nearClipPlane, farClipPlane)
                    : glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
    return proj * view;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec4 clip = ViewProjection() * Vec4(world, 1);
    float ahead = glm::dot(world - transform()->position(), transform()->forward());
    // In perspective, w is the depth ahead, so a point in the camera's own plane has no screen
    // position and would divide by zero.
    if (std::fabs(clip.w) < 1e-12f) return {0, 0, ahead};
    Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(_pixelWidth), (ndc.y * 0.5f + 0.5f) * float(_pixelHeight), ahead};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 ndc(screen.x / float(_pixelWidth) * 2 - 1, screen.y / float(_pixelHeight) * 2 - 1);
    Quat r = transform()->rotation();
    Vec3 p = transform()->position();
    if (orthographic) {
        // At 540 × 1170 and size 5, the right edge (ndc.x = 1) lies 5 * 0.46 = 2.3 units to the
        // side at any depth.
        Vec3 local(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, screen.z);
        return p + r * local;
    }
    // Half the view's height at distance 1: 0.577 for 60 degrees, so the top edge at z = 10 is
    // 5.77 units up.
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    Vec3 local(ndc.x * t * aspect() * screen.z, ndc.y * t * screen.z, screen.z);
    return p + r * local;
}

Vec3 Camera::ScreenPointToDirection(Vec2 screen) const {
    // Orthographic rays are parallel, so the pixel does not matter.
    if (orthographic) return transform()->forward();
    return Normalized(ScreenToWorldPoint({screen.x, screen.y, 1}) - transform()->position());
}

void Camera::Reflect(Reflector<Camera>& r) {
    r.Field("fieldOfView", &Camera::fieldOfView);
    r.Field("nearClipPlane", &Camera::nearClipPlane);
    r.Field("farClipPlane", &Camera::farClipPlane);
    r.Field("orthographic", &Camera::orthographic);
    r.Field("orthographicSize", &Camera::orthographicSize);
    r.Field("clearFlags", &Camera::clearFlags);
    r.Field("backgroundColor", &Camera::backgroundColor);
    r.Field("skyTop", &Camera::skyTop);
    r.Field("skyHorizon", &Camera::skyHorizon);
}

} // namespace es
