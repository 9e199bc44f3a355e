// The settings popup of SettingManager, on its own canvas above the game's screens: a dimmed
// backdrop that keeps touches off the screen beneath, the sound and vibration switches (buttons
// whose label reads ON or OFF) and the close button. SettingManager owns it and wires its buttons.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace es {
template <class T> class Reflector;
} // namespace es

namespace es::ui {
class Button;
class Text;
} // namespace es::ui

namespace Orvel::Ambit {

class SettingPopup : public es::Behaviour {
public:
    es::Ref<es::ui::Button> bSound;
    es::Ref<es::ui::Text> tSound;
    es::Ref<es::ui::Button> bVibration;
    es::Ref<es::ui::Text> tVibration;
    es::Ref<es::ui::Button> bClose;
    es::Color onColor{0.235f, 0.812f, 0.353f, 1}; // switch face while on
    es::Color offColor{0.45f, 0.47f, 0.52f, 1};   // switch face while off

    // Shows the popup with the switches reading `sound` and `vibration`.
    void Show(bool sound, bool vibration);
    void Hide();
    bool IsShown() const;

    static void Reflect(es::Reflector<SettingPopup>& r);
};

} // namespace Orvel::Ambit
