/*
 * Tracks enabled lights in one list shared by all worlds, from which main() returns the current
 * world's earliest enabled one. OnEnable() appends and OnDisable() removes, so a light switched
 * off and on again goes to the back. The pointers are raw and do not own the lights.
 */
#include "engine/render/Light.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <vector>

ES_ENUM_NAMES(es::LightType, "Directional")

namespace es {

namespace {
std::vector<Light*>& Enabled() {
    static std::vector<Light*> lights;
    return lights;
}
} // namespace

Light* Light::main() {
    World* w = World::Current();
    for (Light* l : Enabled())
        if (l->gameObject()->world() == w) return l;
    return nullptr;
}

void Light::OnEnable() {
    Enabled().push_back(this);
}

void Light::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Light::Reflect(Reflector<Light>& r) {
    r.Field("type", &Light::type);
    r.Field("color", &Light::color);
    r.Field("intensity", &Light::intensity);
    r.Field("shadows", &Light::shadows);
    r.Field("shadowStrength", &Light::shadowStrength);
    r.Field("shadowDistance", &Light::shadowDistance);
}

} // namespace es
