// A marker component with no behaviour of its own beyond the base creation step.
#pragma once

#include "game/frame/OvBehaviour.h"

namespace Orvel {

class Shortcut : public OvBehaviour {};

} // namespace Orvel
