/*
 * Each method sets both the character and the button outright and remembers nothing, so Deactivate
 * can run without an earlier Activate.
 */
#include "game/progression/AllElementBonus.h"

#include "engine/core/GameObject.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/APlayer.h"
#include "game/frame/Game.h"
#include "game/menus/MenuGame.h"

namespace Orvel {

void AllElementBonus::Activate() {
    PLAYER->character->UnlockAllElement(true);
    GAME->menuGame->ButtonPower->SetActive(false);
}

void AllElementBonus::Deactivate() {
    PLAYER->character->UnlockAllElement(false);
    GAME->menuGame->ButtonPower->SetActive(true);
}

} // namespace Orvel
