/*
 * Turns the contact of a rock boulder into one press of the linked element. ActiveButton() can
 * also be called directly, and `_activated` blocks further presses until UnactivateButton() clears
 * it. Without `unactivable` no timer is started, so the button stays down.
 */
#include "game/levels/ButtonActivable.h"

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/levels/ActivableElement.h"
#include "game/powers/RockBoulder.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"

namespace Orvel {

void ButtonActivable::Start() {
    _animator = GetComponent<es::Animator>();
}

void ButtonActivable::OnCollisionEnter(const es::Collision& collision) {
    es::GameObject* other = collision.gameObject;
    if (other && other->GetComponent<RockBoulder>()) ActiveButton();
}

void ButtonActivable::ActiveButton() {
    if (_activated) return;
    // Set before the element is operated, so a call arriving during the rest of the press is
    // ignored.
    _activated = true;
    if (_animator) _animator->SetTrigger("Activate");
    OVMANAGER->soundManager->PlayEffect("ButtonPush", 1.0f, "", 0.03f);
    activable->Activate();
    if (unactivable)
        InvokeCallback(
            UNACTIVATE_TIME, [this] { UnactivateButton(); }, false);
}

// Only the button is reset. With a movable element, a press at 0 s opens it, the button rises at 4
// s, and the next press closes it.
void ButtonActivable::UnactivateButton() {
    _activated = false;
    if (_animator) _animator->SetTrigger("Unactivate");
    OVMANAGER->soundManager->PlayEffect("ButtonPush", 1.0f, "", 0.03f);
}

void ButtonActivable::Reflect(es::Reflector<ButtonActivable>& r) {
    r.Field("unactivable", &ButtonActivable::unactivable);
    // Set where the button is placed in a level (a template of the button alone has none).
    r.Field("activable", &ButtonActivable::activable);
}

} // namespace Orvel
