// BonusButton: one offer of the bonus menu: the bonus's name and icon, the button that gets it
// (clickable while the bonus is inactive) and the mark shown once it is active.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Ref.h"

#include <cstdint>

namespace es {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace es

namespace Orvel {

class Bonus;

class BonusButton : public OvBehaviour {
public:
    es::Ref<es::ui::Button> bActivate;
    es::Ref<es::ui::Text> tName;
    es::Ref<es::ui::Image> iIcon;
    es::Ref<es::GameObject> tActivate; // the active mark

    Bonus* data() const { return _data.Get(); }
    void data(Bonus* bonus);

    // The name shows the bonus's key, the icon its sprite.
    virtual void SetupUI();
    // The active mark shows exactly while the bonus is active; the button is clickable exactly while
    // it is not.
    virtual void UpdateUI();
    // Gives the bonus `persistence` through the bonus module, then UpdateUI.
    void UnlockBonus(int32_t persistence);
    void Setup(Bonus* bonus);

    static void Reflect(es::Reflector<BonusButton>& r);

private:
    es::Ref<Bonus> _data;
};

} // namespace Orvel
