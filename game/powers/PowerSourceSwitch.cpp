#include "game/powers/PowerSourceSwitch.h"

#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationManager.h"

namespace Orvel {

void PowerSourceSwitch::AfterJet(Character*) {
    // The lightning's loop belongs to the lightning ball's source.
    const char* loop = powerType == PowerType::Thunder ? nullptr : LoopSound();
    if (loop) OVMANAGER->soundManager->PlayEffect(loop, 0.5f, 1.0f, true, "", 0.03f);
    OVMANAGER->vibrationManager->HeavyImpact(0.03f, "");
}

} // namespace Orvel
