/*
 * Creates a fresh pair of whirlwinds from one template at each activation and remembers both, so
 * that deactivation can destroy them.
 */
#include "game/progression/BonusTornado.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/APlayer.h"
#include "game/frame/Game.h"
#include "game/powers/Tornado.h"

namespace Orvel {

void BonusTornado::Reflect(es::Reflector<BonusTornado>& r) {
    r.Field("pfTornado", &BonusTornado::pfTornado).Required();
}

void BonusTornado::Activate() {
    es::Transform* character = PLAYER->character->transform();
    const es::Vec3 at = character->position();
    // Position and rotation are passed together, so the template's own rotation is handed on to
    // keep it.
    const es::Quat rotation = pfTornado->transform()->rotation();
    es::Transform* trash = GAME->trash.Get();
    _tornadoInstance1 = es::Instantiate(pfTornado.Get(), at, rotation, trash);
    // Both start at the character's position; only the opposite directions, +z here and -z below,
    // set them apart.
    _tornadoInstance1->Init(character, {0, 0, 1});
    _tornadoInstance2 = es::Instantiate(pfTornado.Get(), at, rotation, trash);
    _tornadoInstance2->Init(character, {0, 0, -1});
}

void BonusTornado::Deactivate() {
    if (_tornadoInstance1) es::Destroy(_tornadoInstance1->gameObject());
    if (_tornadoInstance2) es::Destroy(_tornadoInstance2->gameObject());
}

} // namespace Orvel
