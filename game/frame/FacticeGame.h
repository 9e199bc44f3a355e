// A stand-in component whose only effect is the base creation step (the service wiring), for
// scenes that have no other game component to do it.
#pragma once

#include "game/frame/OvBehaviour.h"

namespace Orvel {

class FacticeGame : public OvBehaviour {};

} // namespace Orvel
