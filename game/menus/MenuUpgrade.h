// The skill upgrade screen, opened from the home screen and lying over it (the game stays Home).
// For now the screen itself: its back button (interstitial ad, then the screen hides) and the
// `content` container; the element rows with their level buttons come with the skill upgrades.
#pragma once

#include "game/frame/AMenu.h"

#include "engine/core/Ref.h"

namespace es::ui {
class Button;
class RectTransform;
} // namespace es::ui

namespace Orvel {

class MenuUpgrade : public AMenu {
public:
    es::Ref<es::ui::Button> bBack;
    es::Ref<es::ui::RectTransform> content; // holds the element rows

    void Awake() override;
    void Display() override;
    // Destroys every child of `content` (at the end of the frame).
    void ClearContent();

    static void Reflect(es::Reflector<MenuUpgrade>& r);
};

} // namespace Orvel
