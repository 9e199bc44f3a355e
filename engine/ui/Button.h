// Button: clicked by a touch that goes down and comes back up on it while it is interactable. It
// tints its target graphic (by default the graphic on its own object) with the normal, pressed or
// disabled colour. A touch that starts on an interactable button belongs to the UI: gestures never
// see it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"

namespace es::ui {

enum class ButtonTransition { None, ColorTint };

class Button : public Behaviour {
public:
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    Event<> onClick;

    void Awake() override;
    void OnDisable() override;

    // Interactable itself and under no canvas group that switches interaction off.
    bool IsInteractable() const { return interactable && _groupInteractable && isActiveAndEnabled(); }
    bool IsPressed() const { return _pressed; }

    static void Reflect(Reflector<Button>& r);

private:
    friend class Canvas;
    friend class EventSystem;
    void SetPressed(bool pressed) { _pressed = pressed; }
    void ApplyTint();
    bool _pressed = false;
    bool _groupInteractable = true;
};

} // namespace es::ui
