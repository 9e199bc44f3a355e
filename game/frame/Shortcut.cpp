/*
 * Registers no fields, so content has nothing to set here.
 */
#include "game/frame/Shortcut.h"

#include "engine/content/Reflect.h"

namespace Orvel {

void Shortcut::Reflect(es::Reflector<Shortcut>&) {}

} // namespace Orvel
