#include "game/GameRegistration.h"

#include "game/characters/CharactersRegistration.h"
#include "game/frame/FrameRegistration.h"
#include "game/levels/LevelsRegistration.h"
#include "game/menus/MenusRegistration.h"
#include "game/powers/PowersRegistration.h"
#include "game/services/ServicesRegistration.h"

namespace Orvel {

void RegisterGameTypes() {
    RegisterFrameTypes();
    RegisterServicesTypes();
    RegisterLevelsTypes();
    RegisterCharactersTypes();
    RegisterPowersTypes();
    RegisterMenusTypes();
}

} // namespace Orvel
