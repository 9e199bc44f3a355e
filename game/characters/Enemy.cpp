/*
 * Runs an enemy's attack rhythm, its death and its burning. Activate stores the weapon's power and
 * starts a repeating call by name, which lands in UsePower and goes on to the power lookup
 * inherited from Character. Die ends that rhythm and removes the weapon at once, but the body only
 * after a delay. Burn is purely visual and works on the renderers through two chained tweens.
 */
#include "game/characters/Enemy.h"

#include "game/frame/Game.h"
#include "game/powers/AProjectile.h"
#include "game/powers/PowerManager.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scratch.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/Tween.h"

#include <string>

namespace Orvel {

namespace {
// The two stages take 1.75 s together, less than CORPSE_TIME (2 s), so a burn begun at the moment
// of death ends before the body is destroyed.
constexpr float BURN_DARKEN_TIME = 0.25f;  // seconds to turn black
constexpr float BURN_DISSOLVE_TIME = 1.5f; // seconds to dissolve afterwards
} // namespace

void Enemy::Reflect(es::Reflector<Enemy>& r) {
    r.Field("matBurn", &Enemy::matBurn);
    r.Field("enemyPower", &Enemy::enemyPower);
    r.Field("attackSpeed", &Enemy::attackSpeed);
    // The cast picks the overload without arguments; UsePower(PowerType) is visible under the same
    // name.
    r.Message("UsePower", static_cast<void (Enemy::*)()>(&Enemy::UsePower));
}

// Needs enemyPower to be set. A power without a projectile template is stored with a cooldown of
// 0.
void Enemy::Activate() {
    const AProjectile* projectile = enemyPower->pfProjectile.Get();
    const float cooldown = projectile ? projectile->fireRate : 0.0f;
    powerManager()->storedPowers().push_back(std::allocate_shared<PowerManager::StoredPower>(
        es::PoolAllocator<PowerManager::StoredPower>(), enemyPower.Get(), enemyPower->givenAmmos, cooldown));
    // With attackSpeed 2 the interval lies between 3 and 5 s. Each activation draws its own, so
    // enemies activated together do not keep attacking in step.
    _attackInterval = attackSpeed + es::Random::Range(1.0f, 3.0f);
    // The string must match the message name in Reflect and the one Die cancels.
    InvokeRepeating("UsePower", 0, _attackInterval);
}

// Outside play an attempt is skipped, but the rhythm itself keeps running.
void Enemy::UsePower() {
    // Under the lose and win screens (or back home) nobody is fighting any more.
    if (GAME->state() != Game::States::Playing) return;
    UsePower(enemyPower->powerType);
}

void Enemy::Die() {
    Character::Die();
    es::Transform* trash = GAME->trash.Get();
    // The parent doubles as the "already dead" mark: it is set to the trash below, so a further
    // call stays silent. This test must therefore come before SetParent.
    if (!transform()->IsChildOf(trash)) {
        OVMANAGER->soundManager->PlayEffect("VoiceDeath" + std::to_string(es::Random::Range(1, 6)), 1.0f, "",
                                            0.03f);
    }
    // Out of the map: no aggro system finds it again.
    transform()->SetParent(trash);
    CancelInvoke("UsePower");
    if (enemyPower) es::Destroy(enemyPower->gameObject());
    es::Destroy(gameObject(), CORPSE_TIME);
}

void Enemy::Burn() {
    ChangeMats(matBurn);
    es::Scratch<es::MeshRenderer*> renderers;
    VisibleRenderers(*renderers);
    for (auto* r : renderers) {
        es::Tween::To([r] { return r->material()->color(); }, [r](es::Color v) { r->material()->color(v); },
                      es::Color::Black(), BURN_DARKEN_TIME)
            .SetTarget(r)
            .OnComplete([r] {
                es::DOVirtual::Float(0, 1, BURN_DISSOLVE_TIME, [r](float v) {
                    r->material()->SetFloat("_Dissolve", v);
                }).SetTarget(r);
            });
    }
}

} // namespace Orvel
