/*
 * Swaps the two marker sprites so that one object is active while the other is not, starting with
 * the outline, and places the filled one on the outline's pose at selection.
 */
#include "game/characters/PlaceHolder.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Orvel {

void PlaceHolder::Reflect(es::Reflector<PlaceHolder>& r) {
    r.Field("placeHolder", &PlaceHolder::placeHolder).Required();
    r.Field("plainPlaceHolder", &PlaceHolder::plainPlaceHolder).Required();
}

void PlaceHolder::Awake() {
    OvBehaviour::Awake();
    FillPlaceHolder(false);
}

void PlaceHolder::FillPlaceHolder(bool fill) {
    placeHolder->gameObject()->SetActive(!fill);
    plainPlaceHolder->gameObject()->SetActive(fill);
}

void PlaceHolder::OnSelect() {
    FillPlaceHolder(true);
    // Copied at each selection, so the filled marker follows an outline that has moved since the
    // last one.
    plainPlaceHolder->transform()->SetPositionAndRotation(placeHolder->transform()->position(),
                                                          placeHolder->transform()->rotation());
}

void PlaceHolder::OnDeselect() {
    FillPlaceHolder(false);
}

} // namespace Orvel
