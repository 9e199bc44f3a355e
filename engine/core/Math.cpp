#include "engine/core/Math.h"

namespace es::Q {

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalized(forward);
    if (glm::dot(f, f) < 0.5f) return identity;
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-10f) {
        // `up` is parallel to `forward`: pick any perpendicular right.
        r = glm::cross(std::fabs(f.x) < 0.9f ? V3::right : V3::forward, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: where x, y and z go
    return glm::normalize(glm::quat_cast(m));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 ToEuler(Quat q) {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

} // namespace es::Q
