// A level for trying out step layouts: a Map whose steps also turn red when they start, whose
// player hops straight onto the next landing point, and which a tester drives by hand: "w"
// completes every step, a click removes the current step's first enemy.
#pragma once

#include "game/levels/Map.h"

namespace Orvel {

class SampleMapStep : public Map {
public:
    es::Ref<StepSystem> stepSystem;

    static constexpr float HOP_HEIGHT = 10;
    static constexpr float HOP_TIME = 0.5f;

    void Awake() override;
    void Update() override;

    static void Reflect(es::Reflector<SampleMapStep>& r);

private:
    void WireForTrying(Step* step);
};

} // namespace Orvel
