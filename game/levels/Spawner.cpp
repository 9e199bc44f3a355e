/*
 * Runs a cooldown in Update and, each time it is spent, makes a copy that carries its own
 * lifetime, so nothing here tracks the copies afterwards.
 */
#include "game/levels/Spawner.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/frame/Game.h"
#include "game/levels/Fade.h"

namespace Orvel {

void Spawner::Update() {
    // The cooldown starts at 0, so the first frame spawns; a spawnRate of 0 spawns on every frame.
    if (_spawnCooldown <= 0)
        Spawn();
    else
        _spawnCooldown -= es::Time::deltaTime;
}

void Spawner::Spawn() {
    es::GameObject* copy =
        es::Instantiate(spawnPrefab.Get(), tSpawn->position(), tSpawn->rotation(), GAME->trash.Get());
    _spawnCooldown = spawnRate;
    copy->AddComponent<Fade>()->lifeTime = SPAWN_LIFETIME;
}

void Spawner::Reflect(es::Reflector<Spawner>& r) {
    r.Field("spawnPrefab", &Spawner::spawnPrefab).Required();
    r.Field("tSpawn", &Spawner::tSpawn).Required();
    r.Field("spawnRate", &Spawner::spawnRate).Range(0, 3600);
}

} // namespace Orvel
