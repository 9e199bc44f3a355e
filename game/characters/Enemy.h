// Enemy: a Character standing in a step of the level. Once its step activates it, it attacks on a
// fixed rhythm with its own power source. On death it cries out (once), leaves the level for the
// trash container, stops attacking and disappears 2 s later; a strong fire breath burns it black
// and dissolves it. Enemies stand on the physics layer "Enemy" with the tag "EnemyKiller".
#pragma once

#include "game/characters/Character.h"

namespace Orvel {

class Enemy : public Character {
public:
    // Seconds a dead enemy lies as a ragdoll before it is destroyed.
    static constexpr float CORPSE_TIME = 2.0f;

    std::shared_ptr<es::Material> matBurn; // worn while burning; offers "_Dissolve"
    es::Ref<APowerSource> enemyPower;      // its weapon
    float attackSpeed = 2;                 // base seconds between attack attempts (plus 1..3 s)

    // Arms the enemy: stores its power (cooling down for one projectile fire rate) and starts the
    // attack rhythm, first attempt at once, then every attackSpeed + r seconds (r drawn once, 1..3).
    void Activate();
    // One attack attempt (the rhythm calls it by name): fires when the cooldown and ammunition allow.
    void UsePower();
    using Character::UsePower;
    void Die() override;
    // Turns black over 0.25 s, then dissolves ("_Dissolve" 0 -> 1) over 1.5 s.
    void Burn();

    // Seconds between attack attempts once activated (0 before).
    float attackInterval() const { return _attackInterval; }

    static void Reflect(es::Reflector<Enemy>& r);

private:
    float _attackInterval = 0;
};

} // namespace Orvel
