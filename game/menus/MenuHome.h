// The home screen: starts play (through an interstitial ad), opens the settings popup and the skill
// upgrade screen, sells the removal of ads, and hosts the bonus offer panel. While it is shown it
// keeps the remove-ads button in step with the purchase and asks the services to check the network
// after every frame's work.
#pragma once

#include "game/frame/AMenuHome.h"
#include "game/progression/BonusMenu.h"

#include "engine/core/Ref.h"

namespace es::ui {
class Button;
class Text;
} // namespace es::ui

namespace Orvel {

class MenuHome : public AMenuHome {
public:
    // Each button is optional: an unset one is simply not bound.
    es::Ref<es::ui::Button> bPlay;        // interstitial ad, then Playing
    es::Ref<es::ui::Button> bSetting;     // the services' settings popup
    es::Ref<es::ui::Button> bRemoveAds;   // the remove-ads purchase; shown only while it can be bought
    es::Ref<BonusMenu> bonusMenu;         // the bonus offer panel (shown from level 2 on by the game)
    es::Ref<es::ui::Button> bUpgradeMenu; // opens the skill upgrade screen over this one
    es::Ref<es::ui::Text> tLevel;         // "LEVEL <n>": the level the play button starts

    void Awake() override;
    // Each time the screen is shown: the level number.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    es::Ref<AMenu> BonusPanel() const override { return bonusMenu; }

    static void Reflect(es::Reflector<MenuHome>& r);
};

} // namespace Orvel
