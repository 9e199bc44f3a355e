#include "game/powers/LightingBall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/characters/Character.h"

namespace Orvel {

void LightingBall::LateUpdate() {
    // Heading only: any tilt the user gives it is dropped.
    const float yaw = transform()->eulerAngles().y;
    transform()->rotation(es::Q::Euler(0, yaw + SPIN_PER_FRAME, 0));
}

void LightingBall::OnTriggerEnter(es::Collider* other) {
    Character* character = other->GetComponentInParent<Character>();
    if (character && character->gameObject()->layer != gameObject()->layer) character->Electrocute();
}

} // namespace Orvel
