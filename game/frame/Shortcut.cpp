#include "game/frame/Shortcut.h"

#include "engine/content/Reflect.h"

namespace Orvel {

void Shortcut::Reflect(es::Reflector<Shortcut>&) {}
ES_REGISTER_COMPONENT(Shortcut, OvBehaviour)

} // namespace Orvel
