// The in-game interface, shown while a level is played: the floating joystick, the back button
// (interstitial ad, then Home), the pause button with its panel, the hero's hearts and a row of four element
// buttons rebuilt from scratch at every level start, so their locks follow the current level number and their
// power sources the current map. The level finale empties the same container and fills it with its own
// buttons.
#pragma once

#include "game/frame/AMenu.h"
#include "game/frame/PowerType.h"

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace es {
class GameObject;
class Transform;
namespace ui {
class Button;
}
} // namespace es

namespace Orvel {

class BtPower;
class BtPowerEnd;
class MenuPause;
class UiJoystick;

class MenuGame : public AMenu {
public:
    // One element button: its icon, element and the level from which it is unlocked.
    struct StructPowerButton {
        es::TexturePtr Image;
        PowerType powerType = PowerType::Fire;
        int32_t unlockLevel = 0;   // not read by the game
        int32_t unlockLevelAB = 0; // level number from which the button is unlocked
        static void Reflect(es::Reflector<StructPowerButton>& r);
    };

    // Element buttons built at every level start.
    static constexpr int BUTTON_COUNT = 4;

    es::Ref<es::ui::Button> bBack;
    es::Ref<es::ui::Button> bPause;           // opens menuPause
    es::Ref<MenuPause> menuPause;             // the pause panel, under this screen
    es::Ref<UiJoystick> uiJoystick;           // the player subscribes to its move reports
    es::Ref<es::Transform> tButtons;          // not read by the game
    es::Ref<es::GameObject> ButtonPower;      // container of the element and finale buttons
    es::Ref<BtPower> prefabButtonPower;       // template of one element button
    es::Ref<BtPowerEnd> prefabButtonPowerEnd; // template of one finale button
    // One entry per element button, in button order; the game's single table of element icons
    // (the finale picks its spot icons here too). Needs at least four entries.
    std::vector<StructPowerButton> allDataButPower;

    void Awake() override;
    // Shows the screen, then builds the element buttons.
    void Display() override;
    // Hides the screen, then destroys the buttons.
    void Hide() override;

    // Opens the pause panel while a level is played (the pause button, the keys, a return from the
    // background); nothing otherwise.
    void PauseGame();

    // One finale button per entry of allDataButPower, in order, showing the entry's icon; a click
    // calls `tryNext` with the entry's element (the finale's choice of the next spot).
    void InitButtonEnd(std::function<void(PowerType)> tryNext);
    // Brings the tutorial overlay back under this screen when it lies on a button (keeping its
    // active flag), then destroys every child of ButtonPower at the end of the frame.
    void DestroyButton();

    static void Reflect(es::Reflector<MenuGame>& r);

private:
    void InitButtonPower();
    // True when the current level number is below `unlockLevel`.
    bool checkLock(int unlockLevel) const;
};

} // namespace Orvel
