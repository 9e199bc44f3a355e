/*
 * Answers the animation's Footstep message with a randomly chosen and varied step sound, unless
 * the figure is barely moving.
 */
#include "game/characters/AnimationSound.h"

#include "game/characters/CharacterController.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Random.h"

#include <string>

namespace Orvel {

void AnimationSound::Reflect(es::Reflector<AnimationSound>& r) {
    r.Message("Footstep", &AnimationSound::Footstep);
}

void AnimationSound::OnEnable() {
    OvBehaviour::OnEnable();
    // The lookup happens once, even if it finds nothing; enabling the object again does not repeat
    // it.
    if (_looked) return;
    _looked = true;
    _characterController = GetComponent<CharacterController>();
}

void AnimationSound::Footstep() {
    if (!_characterController || _characterController->movementCharacter() <= MIN_MOVEMENT) return;
    static constexpr const char* STEPS[] = {"Footstep_Concrete1", "Footstep_Concrete2", "Footstep_Concrete3",
                                            "Footstep_Concrete4"};
    // The draw has to stay within 1 to 4, since taking 1 off gives the index, 0 to 3, into the
    // four names.
    OVMANAGER->soundManager->PlayEffect(STEPS[es::Random::Range(1, 5) - 1], 0.1f,
                                        es::Random::Range(0.8f, 1.2f), "", 0.03f);
}

} // namespace Orvel
