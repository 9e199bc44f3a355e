#include "engine/ui/Button.h"

#include "engine/ui/UiReflect.h"

namespace es::ui {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Button::OnDisable() {
    _pressed = false;
    if (transition == ButtonTransition::ColorTint)
        if (Graphic* g = targetGraphic.Get()) g->tint = normalColor;
}

void Button::ApplyTint() {
    if (transition != ButtonTransition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    g->tint = !IsInteractable() ? disabledColor : _pressed ? pressedColor : normalColor;
}

void Button::Reflect(Reflector<Button>& r) {
    r.Field("interactable", &Button::interactable);
    r.Field("transition", &Button::transition);
    r.Field("targetGraphic", &Button::targetGraphic);
    r.Field("normalColor", &Button::normalColor);
    r.Field("pressedColor", &Button::pressedColor);
    r.Field("disabledColor", &Button::disabledColor);
}

} // namespace es::ui
