/*
 * Draws the two switches and holds no setting of its own: Show is given both values and repaints,
 * Hide only deactivates the object. The owner calls Show again after a change to refresh an open
 * popup.
 */
#include "game/services/SettingPopup.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Orvel::Ambit {

void SettingPopup::Reflect(es::Reflector<SettingPopup>& r) {
    r.Field("bSound", &SettingPopup::bSound);
    r.Field("tSound", &SettingPopup::tSound);
    r.Field("bVibration", &SettingPopup::bVibration);
    r.Field("tVibration", &SettingPopup::tVibration);
    r.Field("bClose", &SettingPopup::bClose);
    r.Field("onColor", &SettingPopup::onColor);
    r.Field("offColor", &SettingPopup::offColor);
}

namespace {
// Paints one switch. Label and button are handled apart, so either may be missing, and a button
// without an Image on its object keeps its look.
void Switch(es::ui::Button* button, es::ui::Text* label, bool on, es::Color onColor, es::Color offColor) {
    if (label) label->text = on ? "ON" : "OFF";
    if (button)
        if (auto* face = button->GetComponent<es::ui::Image>()) face->color = on ? onColor : offColor;
}
} // namespace

void SettingPopup::Show(bool sound, bool vibration) {
    // Only the activation is skipped when the popup is already open; the repaint below must still
    // run.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    Switch(bSound.Get(), tSound.Get(), sound, onColor, offColor);
    Switch(bVibration.Get(), tVibration.Get(), vibration, onColor, offColor);
}

void SettingPopup::Hide() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

bool SettingPopup::IsShown() const {
    return gameObject()->activeSelf();
}

} // namespace Orvel::Ambit
