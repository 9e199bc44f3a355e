// The base of the game's screens. Every screen is a menu component (in menus/) on its own canvas
// object, derived from AMenu, whose Display and Hide show and hide the screen (the object and every
// widget under it). The game state machine owns one of each and switches them on every state change:
//   MenuHome     start of play, settings, ad removal, upgrades, host of the bonus offer panel
//   MenuGame     the in-game interface: joystick, back button and the four element buttons (BtPower)
//   MenuLose     the retry button
//   MenuWin      the next button and the gauge towards the next unlockable element
//   MenuUpgrade  the skill upgrade screen, opened over the home screen
//   BonusMenu    the bonus offer panel of the home screen
// Every button that leaves a screen asks for an interstitial ad first; the state change or hide
// happens when the ad flow completes. Buttons are bound once, when a screen is first enabled. The
// scene may open a screen with a button of its own that sends the screen the message "Display".
#pragma once

#include "game/frame/OvBehaviour.h"

#include <functional>

namespace Orvel {

class AMenu : public OvBehaviour {
public:
    // Activates the menu's own object.
    virtual void Display();
    // Deactivates the menu's own object.
    virtual void Hide();

    // Display and Hide are also messages, for the scene's own buttons (Button.onClickCalls).
    static void Reflect(es::Reflector<AMenu>& r);

protected:
    // Asks the services for an interstitial ad (no waiting cover, not forced) and runs `then` when
    // the ad flow completes: at once when no ad is shown, else when it closes.
    static void ShowInterstitialThen(std::function<void()> then);
};

} // namespace Orvel
