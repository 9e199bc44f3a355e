/*
 * Creates the pet on first use and afterwards only shows or hides it, with _instance deciding
 * which.
 */
#include "game/progression/BonusPet.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/APlayer.h"
#include "game/frame/Game.h"
#include "game/levels/Map.h"

namespace Orvel {

void BonusPet::Reflect(es::Reflector<BonusPet>& r) {
    r.Field("_prefab", &BonusPet::_prefab).Required();
}

void BonusPet::Activate() {
    if (_instance)
        _instance->SetActive(true);
    else
        _instance = es::Instantiate(_prefab.Get(), GAME->map()->transform());
    // Done on both paths, since a reused pet is still where it was hidden: a character at (5, 0,
    // 1) puts it at (7, 0, 1).
    _instance->transform()->position(PLAYER->character->transform()->position() + OFFSET);
}

void BonusPet::Deactivate() {
    if (_instance) _instance->SetActive(false);
}

} // namespace Orvel
