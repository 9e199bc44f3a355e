/*
 * Runs a continuous jet: OnUse creates it for the user, with further ones for the player's clones,
 * and a coroutine charges ammunition while it lasts; OnAmmoEmpty ends them all. Subclasses supply
 * the offset and can hook in around creation and at the end. _projectileInstance tells whether a
 * jet is running, and _jetSerial ties each timer to its own jet.
 */
#include "game/powers/AJetPowerSource.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/AggroSystem.h"
#include "game/characters/Character.h"
#include "game/characters/CloneCharacter.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/Game.h"
#include "game/powers/AProjectile.h"
#include "game/powers/PowerManager.h"
#include "game/powers/StoredPowerAnimation.h"

namespace Orvel {

// Pure in the header to keep the class abstract, but derived destructors still call it, so it
// needs a body.
AJetPowerSource::~AJetPowerSource() = default;

bool AJetPowerSource::HasJet(Character*) const {
    return static_cast<bool>(_projectileInstance);
}

void AJetPowerSource::BeforeJet(Character*) {}
void AJetPowerSource::AfterJet(Character*) {}
void AJetPowerSource::OnJetEmpty(Character*) {}

const char* AJetPowerSource::LoopSound() const {
    const ElementInfo* element = FindElement(powerType);
    return element ? element->loopSound : nullptr;
}

void AJetPowerSource::OnUse(Character* by) {
    APowerSource::OnUse(by);
    if (HasJet(by)) return; // running: the use only costs ammunition
    if (!onUseAnimation.empty()) by->PlayAnimation(onUseAnimation, true);
    BeforeJet(by);

    const int layer = by->gameObject()->layer;
    Character* target = by->aggroSystem()->target();
    es::Transform* aim = target ? target->transform() : nullptr;
    _projectileInstance = CreateJet(by->transform(), layer, aim);
    // Clones get jets only when the user is the player's own character. They take the user's layer
    // and target, not ones of their own.
    if (static_cast<Character*>(PLAYER->character.Get()) == by)
        for (auto& clone : PLAYER->allClone)
            if (clone)
                if (AProjectile* jet = CreateJet(clone->transform(), layer, aim))
                    _projectilClone.emplace_back(jet);
    if (looseFocus) by->aggroSystem()->enabled(false);
    AfterJet(by);

    // The timer runs from the next frame on.
    _timerAmmoConsumption = 0;
    // A timer left from an earlier jet sees the changed serial when it wakes and stops, so two
    // timers never charge for the same jet.
    ++_jetSerial;
    DeferredOwner()->StartCoroutine(RunTimer(_jetSerial));
}

AProjectile* AJetPowerSource::CreateJet(es::Transform* bearer, int layer, es::Transform* target) {
    AProjectile* chosen = ChooseProjectile();
    if (!chosen) return nullptr; // an empty upgrade list: nothing to create
    // The y offset goes along world up, while x and z follow the bearer's facing. For a bearer at
    // the origin facing +x, an offset of (0, 1, 2) puts the jet at (2, 1, 0).
    const es::Vec3 o = JetOffset();
    const es::Vec3 at =
        bearer->position() + es::Vec3(0, o.y, 0) + bearer->forward() * o.z + bearer->right() * o.x;
    AProjectile* jet = es::Instantiate(chosen, at, bearer->rotation(), bearer);
    jet->gameObject()->Walk([layer](es::GameObject* g) { g->layer = layer; });
    if (target) jet->OnShoot(target);
    return jet;
}

es::Routine AJetPowerSource::RunTimer(uint32_t serial) {
    // Ends with its jet: a later jet runs a timer of its own.
    es::Ref<AJetPowerSource> self = this;
    do {
        co_await es::NextFrame();
        // The source may have been destroyed during the wait, so self is tested before its members
        // are read.
        if (!self || self->_jetSerial != serial) co_return;
        self->TickAmmo(es::Time::deltaTime);
    } while (self && self->_jetSerial == serial && self->_projectileInstance);
}

void AJetPowerSource::TickAmmo(float dt) {
    if (!_projectileInstance) return;
    // The frame that brings the timer to zero or below does not charge; the next one does. With a
    // fireRate of 0.25 and frames of 0.1 s, the timer goes 0.25, 0.15, 0.05, -0.05, and then comes
    // the next charge. A rate of 0 charges every frame.
    if (_timerAmmoConsumption > 0) {
        _timerAmmoConsumption -= dt;
        return;
    }
    AProjectile* projectile = pfProjectile.Get();
    _timerAmmoConsumption = projectile ? projectile->fireRate : 0.0f;
    ConsumeAmmo();
}

void AJetPowerSource::ConsumeAmmo() {
    Character* by = user.Get();
    if (!by) return;
    PowerManager* pm = by->powerManager().Get();
    auto sp = pm ? pm->GetStoredPower(this) : nullptr;
    // Infinite ammunition is never charged by the timer, so this path cannot run it dry.
    if (!sp || givenAmmos == PowerManager::INFINITE_AMMO) return;
    pm->ConsumeAmmo(sp);
    es::GameObject* fx = StoredPowerAnimation::instanceFxStored.Get();
    if (powerType == PowerType::Water && fx && givenAmmos != 0) {
        // The water effect shrinks with the supply: 20 units left of 40 give 20 / 40 * 0.8 = 0.4.
        // The casts avoid integer division, and the test above avoids dividing by zero.
        const float left = static_cast<float>(sp->ammos) / static_cast<float>(givenAmmos) * 0.8f;
        fx->transform()->localScale(es::Vec3(left));
    }
}

void AJetPowerSource::OnAmmoEmpty() {
    APowerSource::OnAmmoEmpty();
    if (Character* by = user.Get()) {
        OnJetEmpty(by);
        if (!onUseAnimation.empty()) by->PlayAnimation(onUseAnimation, false);
        if (looseFocus) by->aggroSystem()->enabled(true);
    }
    // Outside the user test, so the jets end even when the user is gone. The reference is not
    // reset here: it empties when the jet's object goes, and until then the base HasJet still
    // reports a running jet.
    if (_projectileInstance) {
        _projectileInstance->DestroyBehaviour();
        for (auto& jet : _projectilClone)
            if (jet) jet->DestroyBehaviour();
        _projectilClone.clear();
    }
    GAME->PauseAllSoundsLoop();
}

void AJetPowerSource::Reflect(es::Reflector<AJetPowerSource>& r) {
    r.Field("looseFocus", &AJetPowerSource::looseFocus);
    r.Field("onUseAnimation", &AJetPowerSource::onUseAnimation);
}

} // namespace Orvel
