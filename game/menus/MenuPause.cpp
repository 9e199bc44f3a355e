/*
 * Freezes the game by setting the global time scale to 0 and later puts back the value saved at
 * opening. Display, Hide and OnDisable share the _open flag, so the scale is saved once and
 * restored once per opening, whichever way the panel closes.
 */
#include "game/menus/MenuPause.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/Game.h"
#include "game/services/OvManager.h"
#include "game/services/SettingManager.h"

namespace Orvel {

void MenuPause::Reflect(es::Reflector<MenuPause>& r) {
    r.Field("bResume", &MenuPause::bResume);
    r.Field("bHome", &MenuPause::bHome);
    r.Field("bSound", &MenuPause::bSound);
    r.Field("tSound", &MenuPause::tSound);
}

void MenuPause::Awake() {
    AMenu::Awake();
    if (bResume) bResume->onClick.AddListener(this, [this] { Hide(); });
    if (bHome)
        bHome->onClick.AddListener(this, [this] {
            // Hiding comes first so that the time scale is restored before the ad and the change
            // of state.
            Hide();
            ShowInterstitialThen([] { GAME->state(Game::States::Home); });
        });
    if (bSound)
        bSound->onClick.AddListener(this, [this] {
            Ambit::SettingManager& settings = *OVMANAGER->settingManager;
            settings.SetSound(!settings.GetSound());
            SyncSound();
        });
}

void MenuPause::Display() {
    // A second call while open would save 0 as the scale to restore, leaving the game frozen after
    // closing.
    if (_open) return;
    _open = true;
    _timeScale = es::Time::timeScale;
    es::Time::timeScale = 0;
    AMenu::Display();
    SyncSound();
}

void MenuPause::Hide() {
    Thaw();
    AMenu::Hide();
}

void MenuPause::OnDisable() {
    // Hidden with the in-game screen (the level ended, or home): the game runs again.
    Thaw();
    AMenu::OnDisable();
}

void MenuPause::Thaw() {
    // Hide and OnDisable can both run for one closing; only the first may write the scale, or a
    // value set in between would be lost.
    if (!_open) return;
    _open = false;
    es::Time::timeScale = _timeScale;
}

void MenuPause::SyncSound() {
    if (!tSound) return;
    tSound->text = OVMANAGER->settingManager->GetSound() ? "SOUND: ON" : "SOUND: OFF";
}

} // namespace Orvel
