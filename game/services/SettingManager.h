// The services' settings: the sound and vibration switches (saved by OvDataManager) and the
// settings popup (prefabPopup, instantiated under the manager), which Show and Hide open and close.
// The popup's switches flip the saved settings through SetSound and SetVibration; its close button
// hides it. Switching sound off also stops the looping effects.
#pragma once

#include "game/frame/OvBehaviour.h"

namespace Orvel::Ambit {

class SettingPopup;

class SettingManager : public OvBehaviour {
public:
    es::Ref<SettingPopup> prefabPopup; // template of the popup; none: nothing is drawn

    void Show();
    void Hide();
    bool IsShown() const { return _shown; }

    bool GetSound() const;
    void SetSound(bool on);
    bool GetVibration() const;
    void SetVibration(bool on);

    // The live popup (nullptr without a template).
    SettingPopup* Popup() const { return _popup.Get(); }

    void Awake() override;

    static void Reflect(es::Reflector<SettingManager>& r);

protected:
    void OnDestroyNotQuitting() override;

private:
    void SyncPopup();

    bool _shown = false;
    es::Ref<SettingPopup> _popup;
};

} // namespace Orvel::Ambit
