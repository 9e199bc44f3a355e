/*
 * Keeps a button's tint in step with its state and carries out its click. ApplyTint works the
 * colour out afresh from the current state and does not watch for changes, so EventSystem calls it
 * after each SetPressed and Canvas during layout and tint refreshes.
 */
#include "engine/ui/Button.h"

#include "engine/ui/UiReflect.h"

namespace es::ui {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Button::OnDisable() {
    _pressed = false;
    // Written directly because ApplyTint goes through IsInteractable, which also asks
    // isActiveAndEnabled, and could pick the disabled colour here.
    if (transition == ButtonTransition::ColorTint)
        if (Graphic* g = targetGraphic.Get()) g->tint = normalColor;
}

void Button::ApplyTint() {
    if (transition != ButtonTransition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Disabled wins over pressed: a button held down while its group turns interaction off shows
    // disabledColor.
    g->tint = !IsInteractable() ? disabledColor : _pressed ? pressedColor : normalColor;
}

void ButtonCall::Reflect(Reflector<ButtonCall>& r) {
    r.Field("target", &ButtonCall::target).Required();
    r.Field("message", &ButtonCall::message).Required();
}

void Button::Click() {
    Guarded(this, "onClick", [&] { onClick.Invoke(); });
    for (const ButtonCall& call : onClickCalls) {
        GameObject* target = call.target.Get();
        if (!target || !target->SendMessage(call.message))
            Log::Warning(gameObject()->Path() + ": the click's call " + call.message + " reached no " +
                         (target ? "behaviour of " + target->Path() : std::string("object")));
    }
}

void Button::Reflect(Reflector<Button>& r) {
    r.Field("interactable", &Button::interactable);
    r.Field("transition", &Button::transition);
    r.Field("targetGraphic", &Button::targetGraphic);
    r.Field("normalColor", &Button::normalColor);
    r.Field("pressedColor", &Button::pressedColor);
    r.Field("disabledColor", &Button::disabledColor);
    r.Field("onClickCalls", &Button::onClickCalls);
}

} // namespace es::ui
