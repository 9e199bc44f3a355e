/*
 * Puts a lightning ball's side effects on its user: a looping sound for Thunder and a speed change
 * scaled by the saved skill level. AfterJet and OnJetEmpty both work on the user's controller, so
 * the speed raised by one is reset by the other.
 */
#include "game/powers/PowerLighSwitch.h"

#include "game/characters/ACharacterController.h"
#include "game/characters/Character.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/powers/LightingBall.h"
#include "game/powers/UpgradedProjectile.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"

namespace Orvel {

bool PowerLighSwitch::HasJet(Character* by) const {
    return AJetPowerSource::HasJet(by) || by->GetComponentInChildren<LightingBall>(false) != nullptr;
}

void PowerLighSwitch::BeforeJet(Character*) {
    // The flame's and the water's loops belong to the jet sources.
    const char* loop = powerType == PowerType::Thunder ? LoopSound() : nullptr;
    if (loop) OVMANAGER->soundManager->PlayEffect(loop, 0.5f, 1.0f, true, "", 0.03f);
}

void PowerLighSwitch::AfterJet(Character* by) {
    // Without both the component and the game switch, the user's speed stays untouched.
    if (!GetComponent<UpgradedProjectile>() || !GAME->AbUpgradedPowers()) return;
    const int level = DATAMANAGER->GetSkillLevel(PowerTypeName(powerType));
    const float k = GAME->AbUpgradeSteps() ? SPEED_PER_LEVEL_STEPS : SPEED_PER_LEVEL;
    ACharacterController* controller = by->controller().Get();
    // At level 2 the factor is 0.5 * 2 + 1 = 2, or 1.5 with the steps switch.
    controller->SetSpeed(controller->movementSpeed * (k * static_cast<float>(level) + 1.0f), false);
}

void PowerLighSwitch::OnJetEmpty(Character* by) {
    by->controller()->ResetSpeed();
}

} // namespace Orvel
