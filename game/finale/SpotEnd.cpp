/*
 * Implements the spot's reflection, which lists no fields for content.
 */
#include "game/finale/SpotEnd.h"

#include "engine/content/Reflect.h"

namespace Orvel {

void SpotEnd::Reflect(es::Reflector<SpotEnd>&) {}

} // namespace Orvel
