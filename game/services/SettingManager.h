// The services' settings: the sound and vibration switches (saved by OvDataManager) and the state
// of the settings popup. Switching sound off also stops the looping effects. The popup itself is
// drawn once the UI module exists; until then Show and Hide only change IsShown().
#pragma once

#include "game/frame/OvBehaviour.h"

namespace Orvel::Ambit {

class SettingManager : public OvBehaviour {
public:
    void Show() { _shown = true; }
    void Hide() { _shown = false; }
    bool IsShown() const { return _shown; }

    bool GetSound() const;
    void SetSound(bool on);
    bool GetVibration() const;
    void SetVibration(bool on);

    static void Reflect(es::Reflector<SettingManager>& r);

private:
    bool _shown = false;
};

} // namespace Orvel::Ambit
