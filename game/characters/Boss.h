// Boss: marks the final boss figure. The finale's projectile switches its animator off so it falls.
#pragma once

#include "game/frame/OvBehaviour.h"

namespace Orvel {

class Boss : public OvBehaviour {
public:
    // Disables the animator on the boss's own object.
    void Ragdoll();

    static void Reflect(es::Reflector<Boss>& r);
};

} // namespace Orvel
