// UiJoystick: the floating on-screen joystick of the in-game screen. The touch may start anywhere;
// where the finger lands becomes the centre, and the finger's offset from it, scaled to the screen
// height, is reported through onMove with the touch's phase. A non-static joystick drags its centre
// behind the finger so it never lies more than the full-deflection radius away. The base ring shows
// at the centre and the knob under the finger (kept within the ring) while the touch lasts; both
// hide on release.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PanRecognizer.h"

namespace es::ui {
class Image;
} // namespace es::ui

namespace Orvel {

class UiJoystick : public OvBehaviour {
public:
    enum class e_Action { BEGAN = 0, EXECUTING = 1, ENDED = 2 };

    // Full-deflection radius in pixels on a screen 2688 pixels high.
    static constexpr float MAX_DISTANCE = 200.0f;

    bool isStatic = false;         // the centre stays where the touch began
    es::Ref<es::ui::Image> iBg;    // joystick base ring, shown while touched
    es::Ref<es::ui::Image> iPoint; // joystick knob, shown while touched

    // The touch gesture that drives the joystick (no start threshold).
    es::PanRecognizer& pan() { return _pan; }
    // value: finger offset from the centre over the scaled radius (x right, y up; 1 at full
    // deflection, not clamped); raised on every phase change and finger movement while active.
    es::Event<es::Vec2, e_Action>& onMove() { return _onMove; }
    // Same kind as onMove; never raised.
    es::Event<es::Vec2, e_Action>& onMoveV3() { return _onMoveV3; }

    // MAX_DISTANCE scaled to the current screen height, in pixels.
    float GetMaxDistance() const;

    void Awake() override;
    void OnDisable() override;
    // Whether the base and knob are on screen.
    bool Shown() const;

    static void Reflect(es::Reflector<UiJoystick>& r);

private:
    void OnPanStateChanged(es::PanRecognizer& pan);
    void Refresh(e_Action action);
    void Show(bool on);
    // Puts a joystick image's pivot on a screen point (pixels, origin bottom-left).
    void PlaceAt(es::ui::Image* image, es::Vec2 screenPoint) const;

    es::PanRecognizer _pan;
    es::Event<es::Vec2, e_Action> _onMove;
    es::Event<es::Vec2, e_Action> _onMoveV3;
    bool _isPan = false;
    es::Vec2 _startPos{0, 0}; // centre, screen pixels
    es::Vec2 _pos{0, 0};      // finger, screen pixels
};

} // namespace Orvel
