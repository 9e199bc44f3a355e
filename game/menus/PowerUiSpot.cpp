/*
 * Gives a marker its icon and element, then turns it towards the camera in every Update.
 */
#include "game/menus/PowerUiSpot.h"

#include "engine/camrig/CameraBrain.h"
#include "engine/content/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/levels/Cam.h"

namespace Orvel {

void PowerUiSpot::Reflect(es::Reflector<PowerUiSpot>& r) {
    r.Field("_imagePower", &PowerUiSpot::_imagePower).Required();
    r.Field("type", &PowerUiSpot::type);
}

void PowerUiSpot::Init(const es::TexturePtr& image, PowerType t) {
    // Written without a null test: Reflect marks this field as Required.
    _imagePower->sprite = image;
    type = t;
}

void PowerUiSpot::Update() {
    transform()->LookAt(*CAM->ovCamera->transform());
}

} // namespace Orvel
