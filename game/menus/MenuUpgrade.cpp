/*
 * Binds the back button, whose click hides the screen from the callback given to
 * ShowInterstitialThen, and empties the row container on request.
 */
#include "game/menus/MenuUpgrade.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Orvel {

void MenuUpgrade::Reflect(es::Reflector<MenuUpgrade>& r) {
    r.Field("bBack", &MenuUpgrade::bBack);
    r.Field("content", &MenuUpgrade::content);
}

void MenuUpgrade::Awake() {
    AMenu::Awake();
    if (!bBack) return;
    bBack->onClick.AddListener(this, [this] {
        // The callback may run after the screen is gone, so it holds a Ref and tests it.
        ShowInterstitialThen([self = es::Ref<MenuUpgrade>(this)] {
            if (self) self->Hide();
        });
    });
}

void MenuUpgrade::Display() {
    AMenu::Display();
}

void MenuUpgrade::ClearContent() {
    // Destruction waits for the end of the frame, so the child list keeps its shape during the
    // loop.
    for (auto& child : content->gameObject()->Children())
        es::Destroy(child.get());
}

} // namespace Orvel
