// One button of the level finale, created in the in-game interface's button container: an element
// icon and a click action that picks that element for the next spot.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

#include <functional>

namespace es::ui {
class Button;
class Image;
} // namespace es::ui

namespace Orvel {

class BtPowerEnd : public OvBehaviour {
public:
    es::Ref<es::ui::Image> image;   // the element's icon
    es::Ref<es::ui::Button> button; // the clickable button

    // Shows `icon` and adds `a` to the button's click actions.
    void InitButton(const es::TexturePtr& icon, std::function<void()> a);

    static void Reflect(es::Reflector<BtPowerEnd>& r);
};

} // namespace Orvel
