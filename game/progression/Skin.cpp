/*
 * Declares which skin fields the content supplies; only key and sprite are required, so a skin may
 * leave its look unset.
 */
#include "game/progression/Skin.h"

#include "engine/content/Reflect.h"
#include "engine/render/Material.h"

namespace Orvel {

void Skin::Reflect(es::Reflector<Skin>& r) {
    r.Field("key", &Skin::key).Required();
    r.Field("description", &Skin::description);
    r.Field("sprite", &Skin::sprite).Required();
    r.Field("cost", &Skin::cost);
    r.Field("matBody", &Skin::matBody);
    r.Field("matVisor", &Skin::matVisor);
    r.Field("headwear", &Skin::headwear);
}

} // namespace Orvel
