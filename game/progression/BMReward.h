// BMReward: the home screen's bonus offer. Up to two different bonuses, drawn at random among those
// the level allows and that are not active yet, each for one rewarded video; a bonus got that way
// lasts for the next two finished levels. While the offer shows, the home screen's play button is
// hidden: it comes back when the panel hides, once a bonus has been got (after the "no thanks"
// button has faded out), or at once when there is nothing to offer.
#pragma once

#include "game/progression/BonusMenu.h"

namespace Orvel {

class BMReward : public BonusMenu {
public:
    static constexpr int32_t REWARD_PERSISTENCE = 2; // finished levels a bonus got for a video lasts
    static constexpr int OFFERS = 2;                 // offer buttons at most

    // Hides the play button, fades "no thanks" in, then the panel's display.
    void Display() override;
    // Empties the offer, hides the panel and shows the play button again.
    void Hide() override;
    // The offer: hides the panel when nothing can be offered.
    void SetupUI() override;
    // A bonus was got: "no thanks" fades out, then the play button comes back.
    void OnClickBonus();

private:
    void RequestReward(BonusButton* button);
    static void ShowPlay(bool show);
};

} // namespace Orvel
