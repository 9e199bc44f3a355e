// Numbers and colours the end walls below it once, when first enabled: wall i of n (by its ID) takes
// the gradient's colour at i / n and the label "X" + i. Walls whose ID lies outside 1..n keep their
// look.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/particles/MinMaxCurve.h"

#include <vector>

namespace Orvel {

class Wall_End;

class WallEndManager : public OvBehaviour {
public:
    std::vector<es::Ref<Wall_End>> _walls;  // the active walls below the manager, filled by InitWall
    std::vector<es::GradientKey> _gradient; // the walls' colours, first to last

    void OnEnable() override;
    void InitWall();

    static void Reflect(es::Reflector<WallEndManager>& r);

private:
    bool _enabledOnce = false;
};

} // namespace Orvel
