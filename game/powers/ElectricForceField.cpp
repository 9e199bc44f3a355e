/*
 * Looks for enemies with a sphere query each frame, using the radius read once in Awake and a
 * reused hit buffer. It keeps no list of those already struck: an enemy's own hit points tell.
 */
#include "game/powers/ElectricForceField.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/characters/Enemy.h"
#include "game/frame/Game.h"
#include "game/levels/Map.h"
#include "game/powers/LightingStrike.h"

namespace Orvel {

void ElectricForceField::Awake() {
    OvBehaviour::Awake();
    // The collider's radius is used as it stands, without the object's scale; with no sphere it
    // stays 0.
    if (auto* sphere = GetComponentInChildren<es::SphereCollider>(true)) _radius = sphere->radius();
}

void ElectricForceField::Update() {
    static const es::LayerMask ENEMY = es::LayerMask::GetMask({"Enemy"});
    const int count =
        es::Physics::OverlapSphereNonAlloc(transform()->position(), _radius, _hits.data(), MAX_HITS, ENEMY,
                                           es::QueryTriggerInteraction::Collide);
    // Entries from count on may be left over from earlier frames and must not be read.
    for (int i = 0; i < count; ++i) {
        auto* enemy = _hits[i]->GetComponentInParent<Enemy>();
        // Electrocution sets the hit points to 0 at once: one strike per enemy.
        if (!enemy || enemy->hps <= 0) continue;
        es::Transform* map = GAME->map()->transform();
        LightingStrike* strike = es::Instantiate(lightingStrike.Get(), map);
        strike->OnShoot(enemy->transform());
        // The strike hits by its own radius query; this direct call makes sure of the enemy it was
        // aimed at.
        enemy->Electrocute();
    }
}

void ElectricForceField::Reflect(es::Reflector<ElectricForceField>& r) {
    r.Field("lightingStrike", &ElectricForceField::lightingStrike);
}

} // namespace Orvel
