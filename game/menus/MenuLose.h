// The lose screen: its retry button goes back to the home screen through an interstitial ad, and
// the home screen rebuilds the same level.
#pragma once

#include "game/frame/AMenu.h"

#include "engine/core/Ref.h"

namespace es::ui {
class Button;
}

namespace Orvel {

class MenuLose : public AMenu {
public:
    es::Ref<es::ui::Button> bRetry; // interstitial ad, then Home

    void Awake() override;

    static void Reflect(es::Reflector<MenuLose>& r);
};

} // namespace Orvel
