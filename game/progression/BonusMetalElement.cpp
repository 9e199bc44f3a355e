/*
 * Keeps one metal wall for all bonus objects through the static instanceWall: activation clears
 * whichever wall is there and places a fresh one, and deactivation by any of these objects
 * destroys it.
 */
#include "game/progression/BonusMetalElement.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/APlayer.h"
#include "game/frame/Game.h"
#include "game/levels/Map.h"

namespace Orvel {

void BonusMetalElement::Reflect(es::Reflector<BonusMetalElement>& r) {
    r.Field("prefabMetalWall", &BonusMetalElement::prefabMetalWall).Required();
}

void BonusMetalElement::Activate() {
    if (instanceWall) es::Destroy(instanceWall.Get());
    const es::Vec3 at = PLAYER->character->transform()->position();
    instanceWall = es::Instantiate(prefabMetalWall.Get(), at, es::Q::identity, GAME->map()->transform());
    // The wall is created unrotated, so this sets its pitch to 90 degrees.
    instanceWall->transform()->rotation(es::Q::Euler(WALL_PITCH, 0, 0));
}

void BonusMetalElement::Deactivate() {
    if (instanceWall) es::Destroy(instanceWall.Get());
}

} // namespace Orvel
