// Keeps sending copies of a template into the level: one at its first frame, then one every
// `spawnRate` seconds, each at `tSpawn` and parked under the game's trash (so a return home clears
// them all), each fading away SPAWN_LIFETIME seconds after it appeared.
#pragma once

#include "game/frame/OvBehaviour.h"

namespace es {
class GameObject;
class Transform;
} // namespace es

namespace Orvel {

class Spawner : public OvBehaviour {
public:
    static constexpr float SPAWN_LIFETIME = 15; // seconds before a copy fades

    es::Ref<es::GameObject> spawnPrefab; // what is copied
    es::Ref<es::Transform> tSpawn;       // where, and with which rotation
    float spawnRate = 3;                 // seconds between copies

    void Update() override;

    static void Reflect(es::Reflector<Spawner>& r);

private:
    void Spawn();

    float _spawnCooldown = 0; // seconds until the next copy
};

} // namespace Orvel
