// The skin grid screen, shown and hidden by the scene's own controls (AMenu's Display and Hide).
// At its first frame it fills the grid `_content` with one button per skin, made from the
// template `_pfSkinButton`, two per row, and binds the back button (interstitial ad, then hide).
#pragma once

#include "game/frame/AMenu.h"

#include "engine/core/Ref.h"

#include <vector>

namespace es::ui {
class Button;
class RectTransform;
} // namespace es::ui

namespace Orvel {

class SkinButton;

class SkinMenu : public AMenu {
public:
    static constexpr float ROW_HEIGHT = 355; // reference units per row of two buttons

    es::Ref<es::ui::Button> bBack;

    const std::vector<es::Ref<SkinButton>>& skinsBtn() const { return _skinsBtn; }

    void Start() override;
    // Every button shows its skin's state again (locks, the worn skin's frame).
    void UpdateSkinsUI();

    static void Reflect(es::Reflector<SkinMenu>& r);

protected:
    // One button per skin of the catalogue, in order; the grid grows to fit them.
    virtual void SetupUI();

    es::Ref<es::ui::RectTransform> _content;
    es::Ref<SkinButton> _pfSkinButton; // the cell template, kept out of the grid, inactive
    std::vector<es::Ref<SkinButton>> _skinsBtn;
};

} // namespace Orvel
