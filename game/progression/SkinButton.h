// One cell of the skin grid: the skin's icon in a frame, a lock badge while it is locked, and the
// frame in colorActive on the skin worn. Pressing an unlocked skin (interstitial ad first) wears
// it; the worn skin and locked skins cannot be pressed.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace es {
class GameObject;
}
namespace es::ui {
class Button;
class Image;
} // namespace es::ui

namespace Orvel {

class Skin;
class SkinMenu;

class SkinButton : public OvBehaviour {
public:
    es::Ref<es::ui::Button> bSelect;
    es::Ref<es::ui::Image> iSelect;             // the frame
    es::Ref<es::ui::Image> iSkin;               // the skin's icon
    es::Ref<es::GameObject> iLock;              // the lock badge
    es::Color colorActive = es::Color::White(); // frame of the worn skin

    Skin* data() const { return _data.Get(); }
    void data(Skin* skin) { _data = skin; }

    // Binds the button at creation, so a press in the first frame it is shown counts.
    void Awake() override;
    // Shows `skin` on this button.
    void SetSkin(Skin* skin);
    // Lock badge, pressability and frame colour from the saved state.
    virtual void UpdateUI();

    static void Reflect(es::Reflector<SkinButton>& r);

protected:
    // The icon, and the lock badge until UpdateUI says otherwise.
    virtual void SetupUI();

private:
    es::Ref<Skin> _data;
    es::Ref<SkinMenu> _skinMenu;
};

} // namespace Orvel
