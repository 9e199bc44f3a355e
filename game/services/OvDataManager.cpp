/*
 * Binds no fields, because the settings live in the saved key store.
 */
#include "game/services/OvDataManager.h"

#include "engine/content/Reflect.h"

namespace Orvel::Ambit {

void OvDataManager::Reflect(es::Reflector<OvDataManager>&) {}

} // namespace Orvel::Ambit
