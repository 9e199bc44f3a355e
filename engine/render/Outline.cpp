/*
 * Lists the highlight's colour and width, under their member names, for reflection.
 */
#include "engine/render/Outline.h"

#include "engine/content/Reflect.h"

namespace es {

void Outline::Reflect(Reflector<Outline>& r) {
    r.Field("outlineColor", &Outline::outlineColor);
    r.Field("outlineWidth", &Outline::outlineWidth);
}

} // namespace es
