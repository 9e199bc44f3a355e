// A world-space marker over a finale spot: shows the element to press there and always faces the
// camera.
#pragma once

#include "game/frame/OvBehaviour.h"
#include "game/frame/PowerType.h"

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace es::ui {
class Image;
}

namespace Orvel {

class PowerUiSpot : public OvBehaviour {
public:
    es::Ref<es::ui::Image> _imagePower; // the element's icon
    PowerType type = PowerType::None;   // the element of the spot

    void Init(const es::TexturePtr& image, PowerType t);

    // Turns to look at the real camera of the camera rig.
    void Update() override;

    static void Reflect(es::Reflector<PowerUiSpot>& r);
};

} // namespace Orvel
