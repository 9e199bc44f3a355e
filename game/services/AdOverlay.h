// The full-screen advertisement of AdsManager, on its own canvas above every game screen: an
// opaque panel that takes every touch (its blocker is a button with no action, so a touch that
// starts on it belongs to the UI and neither the game's buttons nor its gestures see it), the
// title, the countdown in whole seconds and the close button. AdsManager owns it and drives it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace es {
template <class T> class Reflector;
} // namespace es

namespace es::ui {
class Button;
class Text;
} // namespace es::ui

namespace Orvel::Ambit {

class AdOverlay : public es::Behaviour {
public:
    es::Ref<es::ui::Button> bBlocker; // the full-screen panel
    es::Ref<es::ui::Text> tCountdown;
    es::Ref<es::ui::Button> bClose;

    // Shows the overlay with `seconds` (real seconds, rounded up) left, or hides it; the close button
    // shows when `closable`. The countdown hides once it reaches 0.
    void Show(float seconds, bool closable);
    void Hide();
    bool IsShown() const;

    static void Reflect(es::Reflector<AdOverlay>& r);
};

} // namespace Orvel::Ambit
