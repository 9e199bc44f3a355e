// The services' own saved settings, apart from the game's keys: prefix "AMBIT_", version 1
// ("AMBIT_SOUND1", "AMBIT_VIBRATION1", "AMBIT_ADSSHOW1").
#pragma once

#include "game/frame/ADataManager.h"

namespace Orvel::Ambit {

class OvDataManager : public ADataManager {
public:
    OvDataManager() : ADataManager("AMBIT_", 1) {}

    // The sounds and the home screen ask every frame: the store answers from memory.
    bool GetSound() const { return GetBool("SOUND", true); }
    void SetSound(bool on) { SetBool("SOUND", on); }
    bool GetVibration() const { return GetBool("VIBRATION", true); }
    void SetVibration(bool on) { SetBool("VIBRATION", on); }
    // True while ads are still shown (the remove-ads product not bought).
    bool GetAdsShow() const { return GetBool("ADSSHOW", true); }
    void SetAdsShow(bool show) { SetBool("ADSSHOW", show); }

    static void Reflect(es::Reflector<OvDataManager>& r);
};

} // namespace Orvel::Ambit
