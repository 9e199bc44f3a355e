// PlaceHolder: the ground marker under a power source: an outline sprite while the source is not
// selected, a filled sprite while it is.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Ref.h"

namespace es {
class SpriteRenderer;
}

namespace Orvel {

class PlaceHolder : public OvBehaviour {
public:
    es::Ref<es::SpriteRenderer> placeHolder;      // outline marker
    es::Ref<es::SpriteRenderer> plainPlaceHolder; // filled marker

    void Awake() override;

    void OnSelect();
    void OnDeselect();
    // The filled marker's object is active exactly when `fill` is true, the outline's when it is false.
    void FillPlaceHolder(bool fill);

    static void Reflect(es::Reflector<PlaceHolder>& r);
};

} // namespace Orvel
