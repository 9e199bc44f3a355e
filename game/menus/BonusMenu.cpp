/*
 * Exposes no fields of its own to the reflection system.
 */
#include "game/menus/BonusMenu.h"

#include "engine/content/Reflect.h"

namespace Orvel {

void BonusMenu::Reflect(es::Reflector<BonusMenu>&) {}

} // namespace Orvel
