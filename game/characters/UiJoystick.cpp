#include "game/characters/UiJoystick.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/GestureManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Orvel {

void UiJoystick::Reflect(es::Reflector<UiJoystick>& r) {
    r.Field("isStatic", &UiJoystick::isStatic);
    r.Field("iBg", &UiJoystick::iBg).Required();
    r.Field("iPoint", &UiJoystick::iPoint).Required();
}

float UiJoystick::GetMaxDistance() const {
    return MAX_DISTANCE * ScreenScaleH();
}

void UiJoystick::Awake() {
    OvBehaviour::Awake();
    Show(false);
    // No start threshold: the touch begins on its first movement, without a dead zone.
    _pan.startThreshold = 0;
    _pan.stateUpdated.AddListener(this, [this](es::PanRecognizer& p) { OnPanStateChanged(p); });
    auto& gestures = gameObject()->world()->Service<es::GestureManager>();
    gestures.AddRecognizer(&_pan);
    gestures.showTouches = false;
}

void UiJoystick::OnPanStateChanged(es::PanRecognizer& pan) {
    if (!gameObject()->activeInHierarchy()) return;
    switch (pan.state()) {
    case es::GestureState::Began:
        _isPan = true;
        _startPos = _pos = pan.focusPoint();
        Show(true);
        Refresh(e_Action::BEGAN);
        break;
    case es::GESTURE_EXECUTING:
        _pos = pan.focusPoint();
        Refresh(e_Action::EXECUTING);
        break;
    case es::GestureState::Ended:
    case es::GestureState::Cancelled: // a touch the platform took away must not leave the figure running
        if (!_isPan) break;
        _isPan = false;
        Refresh(e_Action::ENDED);
        Show(false);
        break;
    default:
        break;
    }
}

void UiJoystick::PlaceAt(es::ui::Image* image, es::Vec2 screenPoint) const {
    auto* rect = image->GetComponent<es::ui::RectTransform>();
    if (!rect) return;
    // The joystick's rect covers the screen, whose canvas scales reference pixels by the height.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->anchoredPosition = screenPoint / ScreenScaleH();
}

bool UiJoystick::Shown() const {
    return iBg->gameObject()->activeSelf() && iPoint->gameObject()->activeSelf();
}

void UiJoystick::Show(bool on) {
    iBg->gameObject()->SetActive(on);
    iPoint->gameObject()->SetActive(on);
}

void UiJoystick::OnDisable() {
    // A touch the hidden screen will never end leaves nothing on screen when it comes back.
    if (iBg && iPoint) Show(false);
    _isPan = false;
    OvBehaviour::OnDisable();
}

void UiJoystick::Refresh(e_Action action) {
    const float radius = GetMaxDistance();
    if (!isStatic && glm::distance(_startPos, _pos) > radius)
        _startPos = _pos + es::ClampMagnitude(_startPos - _pos, radius);
    PlaceAt(&*iBg, _startPos);
    PlaceAt(&*iPoint, _startPos + es::ClampMagnitude(_pos - _startPos, radius));
    const es::Vec2 value = (_pos - _startPos) / ScreenScaleH() / MAX_DISTANCE;
    _onMove.Invoke(value, action);
}

} // namespace Orvel
