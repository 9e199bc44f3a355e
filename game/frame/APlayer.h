// The player as the frame sees it: the long-lived owner of the player's figure, held by the PLAYER
// slot. It carries the state the other folders read through the slot (the current character, its
// clones, the tutorial overlay, the upgraded-power bonus) and the two steps the play cycle asks of
// it. characters/Player is the one implementation.
#pragma once

#include "engine/core/Ref.h"
#include "game/frame/OvBehaviour.h"

#include <vector>

namespace es {
class GameObject;
}

namespace Orvel {

class CloneCharacter;
class PlayerCharacter;

class APlayer : public OvBehaviour {
public:
    es::Ref<es::GameObject> tutorial;              // tutorial overlay (its animator has "TutoSwitch")
    std::vector<es::Ref<CloneCharacter>> allClone; // clones alive now, in creation order
    bool upgradePower = false;                     // the upgraded-power bonus is on

    // The current player's character; none before the first level.
    es::Ref<PlayerCharacter> character;

    // Removes the last level's figure and clones and creates the new character at the spawn point.
    virtual void Reset() = 0;
    // Takes the character already placed under the player in the scene (active ones only) as the
    // current one, or none.
    virtual void TakeSceneCharacter() = 0;
};

} // namespace Orvel
