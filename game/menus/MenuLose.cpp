/*
 * Binds the optional retry button in Awake; the switch to Home is handed to ShowInterstitialThen
 * as a callback instead of being made in the click itself.
 */
#include "game/menus/MenuLose.h"

#include "engine/content/Reflect.h"
#include "engine/ui/Button.h"
#include "game/frame/Game.h"

namespace Orvel {

void MenuLose::Reflect(es::Reflector<MenuLose>& r) {
    r.Field("bRetry", &MenuLose::bRetry);
}

void MenuLose::Awake() {
    AMenu::Awake();
    if (bRetry)
        bRetry->onClick.AddListener(this,
                                    [] { ShowInterstitialThen([] { GAME->state(Game::States::Home); }); });
}

} // namespace Orvel
