/*
 * Keeps a figure's target while it stays valid and picks a new one only when it does not, so a
 * nearer enemy does not draw the aim away from the current one.
 */
#include "game/characters/AggroSystem.h"

#include "game/characters/Character.h"
#include "game/characters/Enemy.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/Game.h"
#include "game/levels/Map.h"

#include "engine/content/Reflect.h"
#include "engine/core/Transform.h"

namespace Orvel {

void AggroSystem::Reflect(es::Reflector<AggroSystem>& r) {
    r.Field("targetRange", &AggroSystem::targetRange);
    r.Field("unlimitedRange", &AggroSystem::unlimitedRange);
    r.Field("isEnemy", &AggroSystem::isEnemy);
}

bool AggroSystem::InRange(const Character& c) const {
    // A target exactly at targetRange still counts as in range.
    return unlimitedRange || es::Distance(transform()->position(), c.transform()->position()) <= targetRange;
}

void AggroSystem::Update() {
    if (GAME->state() != Game::States::Playing) return;
    Character* t = _target.Get();
    if (!t || t->IsDead() || !InRange(*t)) RefreshTarget();
}

void AggroSystem::RefreshTarget() {
    if (isEnemy) {
        // The range is not applied here: a player's character out of range is simply chosen again
        // on the next update.
        _target = PLAYER->character;
        return;
    }
    Map* map = GAME->map().Get();
    _target =
        map ? map->GetClosestEnemy(transform()->position(), unlimitedRange ? 0.0f : targetRange) : nullptr;
}

} // namespace Orvel
