/*
 * Adds clones through the player and removes them through its shared allClone list.
 */
#include "game/progression/CloneBonus.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/characters/CloneCharacter.h"
#include "game/characters/Player.h"

namespace Orvel {

void CloneBonus::Activate() {
    auto& player = dynamic_cast<Player&>(*PLAYER);
    for (es::Vec3 offset : OFFSETS)
        player.CreateClone(offset);
}

void CloneBonus::Deactivate() {
    auto& clones = PLAYER->allClone;
    // Clones already gone are skipped, then the list is emptied so no dead entries remain.
    for (auto& clone : clones)
        if (clone) es::Destroy(clone->gameObject());
    clones.clear();
}

} // namespace Orvel
