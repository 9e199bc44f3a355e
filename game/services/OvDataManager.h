// The services' own saved settings, apart from the game's keys: prefix "AMBIT_", version 1
// ("AMBIT_SOUND1", "AMBIT_VIBRATION1", "AMBIT_ADSSHOW1").
#pragma once

#include "game/frame/ADataManager.h"

namespace Orvel::Ambit {

class OvDataManager : public ADataManager {
public:
    OvDataManager() : ADataManager("AMBIT_", 1) {}

    // Read once and again after each write: the sounds and the home screen ask every frame.
    bool GetSound() const { return GetBoolCached("SOUND", true, _sound); }
    void SetSound(bool on) { SetBool("SOUND", on); }
    bool GetVibration() const { return GetBoolCached("VIBRATION", true, _vibration); }
    void SetVibration(bool on) { SetBool("VIBRATION", on); }
    // True while ads are still shown (the remove-ads product not bought).
    bool GetAdsShow() const { return GetBoolCached("ADSSHOW", true, _adsShow); }
    void SetAdsShow(bool show) { SetBool("ADSSHOW", show); }

    static void Reflect(es::Reflector<OvDataManager>& r);

private:
    mutable CachedInt _sound, _vibration, _adsShow;
};

} // namespace Orvel::Ambit
