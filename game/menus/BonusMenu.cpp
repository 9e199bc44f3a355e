#include "game/menus/BonusMenu.h"

#include "engine/content/Reflect.h"

namespace Orvel {

void BonusMenu::Reflect(es::Reflector<BonusMenu>&) {}
ES_REGISTER_COMPONENT(BonusMenu, AMenu)

} // namespace Orvel
