/*
 * Gives the menu components and two nested structs the names under which content refers to them.
 * One function makes all the registrations, each component together with its base class.
 */
#include "game/menus/MenusRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/menus/BtPower.h"
#include "game/menus/BtPowerEnd.h"
#include "game/menus/HealthBar.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuHome.h"
#include "game/menus/MenuLose.h"
#include "game/menus/MenuPause.h"
#include "game/menus/MenuUpgrade.h"
#include "game/menus/MenuWin.h"
#include "game/menus/PowerUiSpot.h"
#include "game/menus/SkillUpgrade.h"
#include "game/menus/UiSkillUpgradeButton.h"

namespace Orvel {

// The strings are separate from the C++ names: renaming a class leaves its string as it was, and
// changing a string breaks content that uses the old one. A new component of this folder needs its
// header above and an entry here.
void RegisterMenusTypes() {
    es::RegisterComponent<BtPower, OvBehaviour>("BtPower");
    es::RegisterComponent<BtPowerEnd, OvBehaviour>("BtPowerEnd");
    // A nested struct is registered under its bare name, without the class that encloses it.
    es::RegisterStruct<MenuGame::StructPowerButton>("StructPowerButton");
    es::RegisterComponent<HealthBar, OvBehaviour>("HealthBar");
    es::RegisterComponent<MenuGame, AMenu>("MenuGame");
    // The second type argument is the direct base, here AMenuHome rather than AMenu.
    es::RegisterComponent<MenuHome, AMenuHome>("MenuHome");
    es::RegisterComponent<MenuLose, AMenu>("MenuLose");
    es::RegisterComponent<MenuPause, AMenu>("MenuPause");
    es::RegisterComponent<MenuUpgrade, AMenu>("MenuUpgrade");
    es::RegisterStruct<MenuWin::UnlockData>("UnlockData");
    es::RegisterComponent<MenuWin, AMenu>("MenuWin");
    es::RegisterComponent<PowerUiSpot, OvBehaviour>("PowerUiSpot");
    es::RegisterComponent<SkillUpgrade, OvBehaviour>("SkillUpgrade");
    es::RegisterComponent<UiSkillUpgradeButton, OvBehaviour>("UiSkillUpgradeButton");
}

} // namespace Orvel
