// The home screen as the play cycle sees it: a screen that hosts the bonus offer panel, which the
// cycle shows or hides on every return home. menus/MenuHome is the one implementation.
#pragma once

#include "engine/core/Ref.h"
#include "game/frame/AMenu.h"

namespace Orvel {

class AMenuHome : public AMenu {
public:
    // The bonus offer panel; empty when none is set.
    virtual es::Ref<AMenu> BonusPanel() const = 0;
};

} // namespace Orvel
