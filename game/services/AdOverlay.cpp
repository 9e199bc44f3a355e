/*
 * Switches the advertisement's objects on and off, with each Show call giving the complete state,
 * so it can be repeated every frame.
 */
#include "game/services/AdOverlay.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace Orvel::Ambit {

void AdOverlay::Reflect(es::Reflector<AdOverlay>& r) {
    r.Field("bBlocker", &AdOverlay::bBlocker);
    r.Field("tCountdown", &AdOverlay::tCountdown);
    r.Field("bClose", &AdOverlay::bClose);
}

namespace {
// Objects already in the wanted state are skipped, so repeated calls do not set them again.
void Activate(es::Component* c, bool on) {
    if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}
} // namespace

void AdOverlay::Show(float seconds, bool closable) {
    Activate(this, true);
    // Rounding up turns 2.1 into 3 and keeps 1 visible until the time is used up.
    int whole = seconds > 0 ? static_cast<int>(std::ceil(seconds)) : 0;
    if (es::ui::Text* t = tCountdown.Get()) {
        t->text = std::to_string(whole);
        Activate(t, whole > 0);
    }
    Activate(bClose.Get(), closable);
}

void AdOverlay::Hide() {
    Activate(this, false);
}

bool AdOverlay::IsShown() const {
    return gameObject()->activeSelf();
}

} // namespace Orvel::Ambit
