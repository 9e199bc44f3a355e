/*
 * Runs the offer from opening to reward. Display swaps the play button for "no thanks", then the
 * base display calls SetupUI, which draws the bonuses. A click goes to RequestReward; a watched
 * video unlocks the bonus and ends in OnClickBonus, which brings the play button back. The video's
 * answer and the end of the fade arrive later, when the panel may be gone, so their callbacks hold
 * references and test them.
 */
#include "game/progression/BMReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frame/Game.h"
#include "game/frame/SingletonHandler.h"
#include "game/menus/MenuHome.h"
#include "game/progression/Bonus.h"
#include "game/progression/BonusButton.h"
#include "game/progression/BonusModule.h"
#include "game/services/AdsManager.h"
#include "game/services/OvManager.h"

namespace Orvel {

namespace {
constexpr float NO_THANKS_FADE_IN = 0.2f;   // seconds
constexpr float NO_THANKS_FADE_OUT = 0.25f; // seconds
const es::Color GOT_COLOR{0, 1, 0, 1};      // the button of a bonus got

es::ui::Image* ImageOf(es::ui::Button* button) {
    return button->GetComponent<es::ui::Image>();
}
} // namespace

void BMReward::ShowPlay(bool show) {
    MenuHome* home = GAME->menuHome.Get();
    if (home && home->bPlay) home->bPlay->gameObject()->SetActive(show);
}

void BMReward::Display() {
    ShowPlay(false);
    bNoThanks->gameObject()->SetActive(true);
    if (es::ui::Image* image = ImageOf(bNoThanks.Get())) {
        // Stops a fade-out left from an earlier reward, whose completion would hide the button
        // just shown.
        es::DOTween::Kill(image, false);
        es::DOFade(image, 1, NO_THANKS_FADE_IN);
    }
    // Comes last because SetupUI may call Hide from inside it when there is nothing to offer;
    // hiding the play button after that would leave it hidden.
    BonusMenu::Display();
}

void BMReward::Hide() {
    ClearContent();
    AMenu::Hide();
    ShowPlay(true);
}

void BMReward::SetupUI() {
    BonusMenu::SetupUI();
    std::vector<Bonus*> offer = SingletonHandler::Get<BonusModule>()->GetInactiveBonuses();
    if (offer.empty()) {
        Hide();
        return;
    }
    for (int pass = 0; pass < OFFERS && !offer.empty(); ++pass) {
        // The upper end is exclusive: three bonuses give 0 to 2.
        const int pick = es::Random::Range(0, static_cast<int>(offer.size()));
        BonusButton* button = AddBonusBtn(offer[static_cast<size_t>(pick)]);
        button->bActivate->onClick.RemoveAllListeners();
        button->bActivate->onClick.AddListener(button, [this, ref = es::Ref<BonusButton>(button)] {
            if (ref) RequestReward(ref.Get());
        });
        // Removing the pick keeps the second pass from drawing it again; with a single bonus the
        // list is now empty and the loop ends.
        offer.erase(offer.begin() + pick);
    }
}

void BMReward::RequestReward(BonusButton* button) {
    OVMANAGER->adsManager->ShowRewarded(
        [self = es::Ref<BMReward>(this), ref = es::Ref<BonusButton>(button)](bool watched) {
            if (!watched || !ref) return;
            ref->UnlockBonus(REWARD_PERSISTENCE);
            if (es::ui::Image* image = ImageOf(ref->bActivate.Get())) image->color = GOT_COLOR;
            if (self) self->OnClickBonus();
        });
}

void BMReward::OnClickBonus() {
    // After a second reward the button may already be hidden, and then there is nothing left to
    // fade.
    if (!bNoThanks->gameObject()->activeInHierarchy()) return;
    es::ui::Image* image = ImageOf(bNoThanks.Get());
    if (!image) {
        bNoThanks->gameObject()->SetActive(false);
        ShowPlay(true);
        return;
    }
    // Ends a fade still running on the image, so that two tweens do not compete for its alpha.
    es::DOTween::Kill(image, false);
    es::DOFade(image, 0, NO_THANKS_FADE_OUT)
        .SetEase(es::Ease::Linear)
        .OnComplete([self = es::Ref<BMReward>(this)] {
            if (!self) return;
            self->bNoThanks->gameObject()->SetActive(false);
            ShowPlay(true);
        });
}

} // namespace Orvel
