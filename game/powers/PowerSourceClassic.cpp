#include "game/powers/PowerSourceClassic.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/characters/AggroSystem.h"
#include "game/characters/Character.h"
#include "game/characters/CloneCharacter.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/Game.h"
#include "game/powers/AProjectile.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationManager.h"

namespace Orvel {

void PowerSourceClassic::PlayShotSound(float volume) {
    OVMANAGER->soundManager->PlayEffect("Fireball", volume, es::Random::Range(0.8f, 1.2f), "", 0.03f);
}

void PowerSourceClassic::OnUse(Character* by) {
    APowerSource::OnUse(by);
    if (!onUseAnimation.empty()) by->PlayAnimation(onUseAnimation);

    // The sound waits on whoever owns the source's deferred work, and goes with the source.
    // The closures hold no more than a handle or two pointers, so that they fit inside the function
    // object and a shot allocates nothing for them.
    es::Ref<PowerSourceClassic> self = this;
    if (by->CompareTag("Player")) {
        DeferredOwner()->InvokeCallback(
            SHOT_SOUND_DELAY,
            [self] {
                if (self) PlayShotSound(1.0f);
            },
            false);
        OVMANAGER->vibrationManager->MediumImpact(0.03f, "");
    } else if (by->CompareTag("EnemyKiller")) {
        DeferredOwner()->InvokeCallback(
            SHOT_SOUND_DELAY,
            [self] {
                if (self) PlayShotSound(0.2f);
            },
            false);
    }

    // One pending shot per user: a later use before the key frame replaces it. The listener sits on
    // the user's own event, so the user is alive whenever it runs.
    by->onShootProjectile().RemoveAllListeners();
    by->onShootProjectile().AddListener(this, [this, by] { Shoot(by); });
}

void PowerSourceClassic::Shoot(Character* shooter) {
    es::Ref<Character> who = shooter;
    es::Transform* t = who->transform();
    int layer = who->gameObject()->layer;
    es::Ref<AggroSystem> aggro = who->aggroSystem(); // every figure has one
    Character* target = aggro->target();
    es::Transform* targetTransform = target ? target->transform() : nullptr;

    Fire(t->position() + es::Vec3(0, 1, 0), t->rotation(), layer, targetTransform);

    if (static_cast<Character*>(PLAYER->character.Get()) != shooter) return;
    for (auto& clone : PLAYER->allClone) {
        if (!clone) continue; // destroyed this frame, not yet out of the list
        es::Transform* ct = clone->transform();
        Fire(ct->position() + es::Vec3(0, 1, 0) + ct->forward(), ct->rotation(), layer, targetTransform);
    }
}

void PowerSourceClassic::Fire(es::Vec3 position, es::Quat rotation, int layer, es::Transform* target) {
    AProjectile* chosen = ChooseProjectile();
    if (!chosen) return; // an empty upgrade list: nothing to create
    AProjectile* projectile = es::Instantiate(chosen, position, rotation, &*GAME->trash);
    projectile->gameObject()->Walk([layer](es::GameObject* o) { o->layer = layer; });
    projectile->OnShoot(target); // with no target it goes the way its user faces
}

void PowerSourceClassic::Reflect(es::Reflector<PowerSourceClassic>& r) {
    r.Field("onUseAnimation", &PowerSourceClassic::onUseAnimation);
}

} // namespace Orvel
