// The pause panel of the in-game screen: the level stops (game time frozen) under a dimmed backdrop
// that takes every touch, with three buttons: resume, home (through an interstitial ad, as the back
// button) and the sound switch. It opens from the in-game pause button, the P and Escape keys and
// when the game comes back from the background; it closes on resume and whenever the level is no
// longer played (the in-game screen hides it with itself), giving the time scale back.
#pragma once

#include "game/frame/AMenu.h"

#include "engine/core/Ref.h"

namespace es::ui {
class Button;
class Text;
} // namespace es::ui

namespace Orvel {

class MenuPause : public AMenu {
public:
    es::Ref<es::ui::Button> bResume;
    es::Ref<es::ui::Button> bHome;
    es::Ref<es::ui::Button> bSound;
    es::Ref<es::ui::Text> tSound; // "SOUND: ON" or "SOUND: OFF"

    void Awake() override;
    void OnDisable() override;
    // Freezes game time and shows the panel; nothing when it is already open.
    void Display() override;
    // Hides the panel and gives back the time scale it froze.
    void Hide() override;
    bool IsOpen() const { return _open; }

    static void Reflect(es::Reflector<MenuPause>& r);

private:
    void SyncSound();
    void Thaw();

    bool _open = false;
    float _timeScale = 1; // the time scale before the pause
};

} // namespace Orvel
