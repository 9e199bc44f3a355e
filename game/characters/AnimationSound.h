// AnimationSound: footstep sounds from the walking and running animations' key events ("Footstep"),
// played only while the figure really moves.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Ref.h"

namespace Orvel {

class CharacterController;

class AnimationSound : public OvBehaviour {
public:
    // Movement (|pan.x + pan.y|) above which a footstep is heard.
    static constexpr float MIN_MOVEMENT = 0.2f;

    void OnEnable() override;
    // Animation key event where a foot touches the ground.
    void Footstep();

    static void Reflect(es::Reflector<AnimationSound>& r);

private:
    es::Ref<CharacterController> _characterController;
    bool _looked = false;
};

} // namespace Orvel
