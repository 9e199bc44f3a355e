/*
 * Gives a finale button its look and its action after it has been created from the template.
 */
#include "game/menus/BtPowerEnd.h"

#include "engine/content/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Orvel {

void BtPowerEnd::Reflect(es::Reflector<BtPowerEnd>& r) {
    r.Field("image", &BtPowerEnd::image).Required();
    r.Field("button", &BtPowerEnd::button).Required();
}

void BtPowerEnd::InitButton(const es::TexturePtr& icon, std::function<void()> a) {
    image->sprite = icon;
    // Listeners add up, so a second call would keep the earlier action too.
    button->onClick.AddListener(this, std::move(a));
}

} // namespace Orvel
