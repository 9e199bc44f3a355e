// The level instance as the frame sees it: the component on the root of every level template,
// which the play cycle creates under the Game on every return home and destroys with the next one,
// and which the level catalogue hands out. levels/Map is the one implementation; the code that
// asks the level anything reads it as a Map (Game::map()).
#pragma once

#include "game/frame/OvBehaviour.h"

namespace Orvel {

class AMap : public OvBehaviour {};

} // namespace Orvel
