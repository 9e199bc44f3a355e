/*
 * Builds raw pointer events for one finger id and injects them into the input; Drag and Release
 * share the down flag and the landing point, which Tap neither reads nor changes.
 */
#include "autoplay/Thumb.h"

#include "engine/input/Input.h"
#include "game/characters/UiJoystick.h"
#include "game/frame/Screen.h"

namespace autoplay {
namespace {

es::RawInputEvent Pointer(es::RawInputEvent::Kind kind, int id, es::Vec2 at) {
    es::RawInputEvent e;
    e.kind = kind;
    e.pointerId = id;
    e.x = at.x;
    e.y = at.y;
    return e;
}

} // namespace

void Thumb::Tap(es::Input& input, es::Vec2 at) const {
    input.Inject(Pointer(es::RawInputEvent::Kind::PointerDown, _finger, at));
    input.Inject(Pointer(es::RawInputEvent::Kind::PointerUp, _finger, at));
}

void Thumb::Drag(es::Input& input, es::Vec2 origin, es::Vec2 direction) {
    if (!_down) {
        input.Inject(Pointer(es::RawInputEvent::Kind::PointerDown, _finger, origin));
        _origin = origin;
        _down = true;
        return;
    }
    // The push scales with screen height: at 1344 a full deflection is half of MAX_DISTANCE. It
    // starts from the stored landing point, so the origin passed to later calls is ignored.
    float radius = Orvel::UiJoystick::MAX_DISTANCE * static_cast<float>(Orvel::Screen::height) / 2688.0f;
    input.Inject(Pointer(es::RawInputEvent::Kind::PointerMove, _finger,
                         _origin + es::ClampMagnitude(direction, 1.0f) * radius));
}

void Thumb::Release(es::Input& input) {
    if (!_down) return;
    input.Inject(Pointer(es::RawInputEvent::Kind::PointerUp, _finger, _origin));
    _down = false;
}

} // namespace autoplay
