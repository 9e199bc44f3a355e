/*
 * Registers no fields or messages, since the component adds none.
 */
#include "game/frame/FacticeGame.h"

#include "engine/content/Reflect.h"

namespace Orvel {

void FacticeGame::Reflect(es::Reflector<FacticeGame>&) {}

} // namespace Orvel
