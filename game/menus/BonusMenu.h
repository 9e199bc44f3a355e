// The bonus offer panel of the home screen. For now the screen part the home screen and the state
// machine use (Display and Hide, both overridable); the offer buttons and their rewarded videos
// come with the bonus module.
#pragma once

#include "game/frame/AMenu.h"

namespace Orvel {

class BonusMenu : public AMenu {};

} // namespace Orvel
