// Light: the scene's directional light (the sun). It shines along its transform's forward; the
// first enabled one is used. Shadows also need the quality preset's shadows.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace es {

enum class LightType { Directional };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1; // 0..8
    bool shadows = true;
    float shadowStrength = 0.8f; // 0..1
    float shadowDistance = 25;   // world units around the camera's view that get shadows

    // The first enabled light of the current world, or nullptr.
    static Light* main();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<Light>& r);
};

} // namespace es
