// Button: clicked by a touch that goes down and comes back up on it while it is interactable. It
// tints its target graphic (by default the graphic on its own object) with the normal, pressed or
// disabled colour. A touch that starts on an interactable button belongs to the UI: gestures never
// see it. Besides the listeners code adds to onClick, content may give a button calls of its own
// (onClickCalls): a named message sent to an object, as a scene wires a button to open a screen:
//   {"type": "Button", "onClickCalls": [{"target": {"ref": "Canvas/SkinScreen"}, "message": "Display"}]}
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace es::ui {

enum class ButtonTransition { None, ColorTint };

// A call set in content: `message` is sent to the behaviours of `target` (GameObject::SendMessage).
struct ButtonCall {
    Ref<GameObject> target;
    std::string message;

    static void Reflect(Reflector<ButtonCall>& r);
};

class Button : public Behaviour {
public:
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    Event<> onClick;
    std::vector<ButtonCall> onClickCalls; // after onClick's listeners, in order

    // What a click does: onClick's listeners, then onClickCalls. A call whose target is gone or
    // handles no such message is logged and skipped.
    void Click();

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
