// BonusMenu: the bonus offer panel. Each display recomputes which bonuses the level allows and
// fills `_content` with offer buttons made from `_pfBonusButton` (kept outside `_content`, hidden,
// so that emptying `_content` never takes the template with it); hiding or disabling the panel
// empties `_content`. `bNoThanks` closes the panel through an interstitial ad. BMReward, the home
// screen's panel, is the variant that offers random bonuses for rewarded videos.
#pragma once

#include "game/frame/AMenu.h"

#include "engine/core/Ref.h"

#include <vector>

namespace es {
class Transform;
namespace ui {
class Button;
}
} // namespace es

namespace Orvel {

class Bonus;
class BonusButton;

class BonusMenu : public AMenu {
public:
    es::Ref<es::ui::Button> bNoThanks;
    es::Ref<es::Transform> _content;     // holds the offer buttons
    es::Ref<BonusButton> _pfBonusButton; // template of one offer

    // The offer buttons present after the last display.
    const std::vector<es::Ref<BonusButton>>& bonusBtn() const { return _bonusBtn; }

    void Awake() override;
    void OnDisable() override;
    // Shows the panel, runs SetupUI, then collects the offer buttons.
    void Display() override;
    // Empties `_content`, then hides the panel.
    void Hide() override;
    // Binds bNoThanks: an interstitial ad, then Hide.
    void Start() override;
    // Recomputes the bonuses the level allows.
    virtual void SetupUI();

    // A copy of the template under `_content`, shown, showing `bonus`.
    BonusButton* AddBonusBtn(Bonus* bonus);

    static void Reflect(es::Reflector<BonusMenu>& r);

protected:
    // Destroys every offer button (at the end of the frame).
    void ClearContent();

private:
    std::vector<es::Ref<BonusButton>> _bonusBtn;
};

} // namespace Orvel
