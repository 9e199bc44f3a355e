/*
 * Carries the thrown projectile from release to the winning hit. Launch sets a velocity once, and
 * from then on the trigger contacts drive everything, told apart by the tag of the object met. The
 * end manager's currentIndexSpot serves as the shared count of walls left to break.
 */
#include "game/finale/EndProjectile.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "game/characters/Boss.h"
#include "game/finale/EndManager.h"
#include "game/finale/Wall_End.h"
#include "game/frame/Game.h"
#include "game/levels/Map.h"

namespace Orvel {

void EndProjectile::Reflect(es::Reflector<EndProjectile>& r) {
    r.Field("ExploFX", &EndProjectile::ExploFX);
}

void EndProjectile::Launch() {
    es::DORotate(transform(), LAUNCH_EULER, TURN_TIME);
    GetComponent<es::Rigidbody>()->velocity(es::V3::forward * SPEED);
}

void EndProjectile::OnTriggerEnter(es::Collider* other) {
    if (_done) return;
    es::GameObject* hit = other->gameObject();
    if (hit->tag == "Boss") {
        if (auto* box = hit->GetComponent<es::BoxCollider>()) es::Destroy(box);
        if (auto* boss = hit->GetComponent<Boss>()) boss->Ragdoll();
        if (hit->transform()->childCount() > 0)
            if (auto* rb = hit->transform()->GetChild(0)->GetComponent<es::Rigidbody>())
                rb->AddForce(BOSS_PUSH, es::ForceMode::Impulse);
        return;
    }
    if (hit->tag != "WallEnd") return;
    EndManager* end = EndManager::instance.Get();
    // A reference, so the decrement below writes straight into the manager's count. Starting from
    // 2, the first wall leaves 1 and the flight goes on; the second leaves 0 and wins.
    int& left = end->currentIndexSpot;
    // With no spot reached, the wall met stays standing, yet the level is still won.
    if (left <= 0) {
        _done = true;
        es::Destroy(gameObject());
        GAME->state(Game::States::Win);
        return;
    }
    if (auto* wall = hit->GetComponentInParent<Wall_End>()) wall->DestroyWall();
    --left;
    if (left > 0) return;
    _done = true;
    if (ExploFX) {
        Map* map = GAME->map().Get();
        es::Instantiate(ExploFX.Get(), transform()->position(), es::Q::identity,
                        map ? map->transform() : nullptr);
    }
    GAME->state(Game::States::Win);
    es::Destroy(gameObject());
}

} // namespace Orvel
