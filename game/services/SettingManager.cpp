/*
 * Keeps the saved switches, the running audio and the popup in step. A switch button calls
 * SetSound or SetVibration, which saves the value through the root's dataManager and ends in
 * SyncPopup, which redraws from the saved values. The getters and setters need the root to exist
 * with its dataManager attached.
 */
#include "game/services/SettingManager.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"
#include "game/services/SettingPopup.h"
#include "game/services/SoundManager.h"

namespace Orvel::Ambit {

void SettingManager::Reflect(es::Reflector<SettingManager>& r) {
    r.Field("prefabPopup", &SettingManager::prefabPopup);
}

void SettingManager::Awake() {
    OvBehaviour::Awake();
    // Without a template the settings still work, just undrawn. A popup that already exists is
    // kept, so its buttons are not wired twice.
    if (!prefabPopup || _popup) return;
    _popup = es::Instantiate(prefabPopup.Get(), transform());
    if (!_popup) return;
    // Brings the new copy in line with _shown, which starts false, even if the template is active.
    _popup->Hide();
    if (es::ui::Button* b = _popup->bSound.Get())
        b->onClick.AddListener(this, [this] { SetSound(!GetSound()); });
    if (es::ui::Button* b = _popup->bVibration.Get())
        b->onClick.AddListener(this, [this] { SetVibration(!GetVibration()); });
    if (es::ui::Button* b = _popup->bClose.Get()) b->onClick.AddListener(this, [this] { Hide(); });
}

void SettingManager::OnDestroyNotQuitting() {
    if (_popup) es::Destroy(_popup->gameObject());
}

void SettingManager::Show() {
    _shown = true;
    SyncPopup();
}

void SettingManager::Hide() {
    _shown = false;
    SyncPopup();
}

void SettingManager::SyncPopup() {
    SettingPopup* popup = _popup.Get();
    if (!popup) return;
    if (_shown)
        popup->Show(GetSound(), GetVibration());
    else
        popup->Hide();
}

bool SettingManager::GetSound() const {
    return OvManager::instance->dataManager->GetSound();
}

void SettingManager::SetSound(bool on) {
    OvManager& root = *OvManager::instance;
    // Save before starting the music: SoundManager checks the saved setting on each request and
    // would drop this one while it still reads off.
    root.dataManager->SetSound(on);
    if (!on && root.soundManager) root.soundManager->StopAllLoops();
    if (on && root.soundManager) root.soundManager->PlayMusic();
    SyncPopup();
}

bool SettingManager::GetVibration() const {
    return OvManager::instance->dataManager->GetVibration();
}

void SettingManager::SetVibration(bool on) {
    OvManager::instance->dataManager->SetVibration(on);
    SyncPopup();
}

} // namespace Orvel::Ambit
