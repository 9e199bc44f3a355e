/*
 * Binds the fields shared by the bonus kinds; persistence is not among them and starts at 0.
 */
#include "game/progression/Bonus.h"

#include "engine/content/Reflect.h"

namespace Orvel {

void Bonus::Reflect(es::Reflector<Bonus>& r) {
    r.Field("key", &Bonus::key).Required();
    r.Field("description", &Bonus::description);
    r.Field("sprite", &Bonus::sprite);
    r.Field("cost", &Bonus::cost);
}

} // namespace Orvel
