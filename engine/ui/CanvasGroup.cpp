/*
 * Registers the group's fields with the reflector; the canvas reads their values during layout, so
 * nothing is computed here.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/UiReflect.h"

namespace es::ui {

void CanvasGroup::Reflect(Reflector<CanvasGroup>& r) {
    r.Field("alpha", &CanvasGroup::alpha);
    r.Field("interactable", &CanvasGroup::interactable);
    r.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

} // namespace es::ui
