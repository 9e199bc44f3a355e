// The skin grid with a rewarded unlock: each rewarded video watched to its end unlocks and wears a
// skin drawn at random among the locked ones. A video cut short changes nothing; once every skin
// is unlocked the button is dimmed and does nothing.
#pragma once

#include "game/progression/SkinMenu.h"

namespace Orvel {

class Skin;

class SMUnlockRandom : public SkinMenu {
public:
    es::Ref<es::ui::Button> bUnlock;

    // The skin the next reward unlocks (nullptr once all are unlocked).
    Skin* toUnlock() const { return _toUnlock.Get(); }

    void Start() override;

    static void Reflect(es::Reflector<SMUnlockRandom>& r);

private:
    void OnReward(bool rewarded);

    es::Ref<Skin> _toUnlock;
};

} // namespace Orvel
