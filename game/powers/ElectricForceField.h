// ElectricForceField: a field that strikes every living enemy coming within its radius (that of
// the first sphere collider on its object or its children): each gets a lightning strike of its
// own, made under the current map, in the frame it first comes in. Placed by content; it works
// wherever it is active.
#pragma once

#include "engine/core/Ref.h"
#include "game/frame/OvBehaviour.h"

#include <array>

namespace es {
class Collider;
}

namespace Orvel {

class LightingStrike;

class ElectricForceField : public OvBehaviour {
public:
    // Most enemy colliders one query reports.
    static constexpr int MAX_HITS = 32;

    es::Ref<LightingStrike> lightingStrike; // the strike template

    float radius() const { return _radius; }

    void Awake() override;
    void Update() override;

    static void Reflect(es::Reflector<ElectricForceField>& r);

private:
    float _radius = 0;
    std::array<es::Collider*, MAX_HITS> _hits{};
};

} // namespace Orvel
