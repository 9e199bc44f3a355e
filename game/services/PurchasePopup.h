// The confirm step of a purchase, on its own canvas above the game's screens: a dimmed backdrop
// that keeps touches off the screen beneath, the question ("Remove ads?") and the confirm and
// cancel buttons. InAppManager owns it, wires its buttons and shows it while a purchase is pending.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace es {
template <class T> class Reflector;
} // namespace es

namespace es::ui {
class Button;
} // namespace es::ui

namespace Orvel::Ambit {

class PurchasePopup : public es::Behaviour {
public:
    es::Ref<es::ui::Button> bConfirm;
    es::Ref<es::ui::Button> bCancel;

    void Show(bool shown);
    bool IsShown() const;

    static void Reflect(es::Reflector<PurchasePopup>& r);
};

} // namespace Orvel::Ambit
