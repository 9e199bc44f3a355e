#include "game/characters/Character.h"

#include "game/characters/ACharacterController.h"
#include "game/characters/AggroSystem.h"
#include "game/characters/Ragdoll.h"
#include "game/frame/FxManager.h"
#include "game/frame/Game.h"
#include "game/powers/PowerManager.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationManager.h"

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scratch.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Tween.h"

#include <cmath>

namespace Orvel {

namespace {
// Vertical speed (world units per second, up or down) from which a figure counts as falling.
constexpr float FALLING_SPEED = 2.0f;
// One flash pair (resting colour -> flash colour -> resting colour) lasts this long, in seconds.
constexpr float FLASH_TIME = 0.25f;
// Flash steps per tween run: to the flash colour and back.
constexpr float FLASH_STEPS = 2.0f;
// Seconds an electrocuted figure stands stunned before it falls.
constexpr float STUN_TIME = 1.0f;
// Height above the figure's position at which the electrocution effect plays.
constexpr float ELECTRIFIED_FX_HEIGHT = 1.0f;
const es::Color CYAN{0, 1, 1, 1};
} // namespace

void Character::Reflect(es::Reflector<Character>& r) {
    r.Field("tHand", &Character::tHand);
    r.Field("matDead", &Character::matDead);
    r.Field("pfFxElectrified", &Character::pfFxElectrified);
    r.Field("hps", &Character::hps);
    r.Message("KeyShootProjectile", &Character::KeyShootProjectile);
}

void Character::Awake() {
    OvBehaviour::Awake();
    rbCharacter = GetComponent<es::Rigidbody>();
    _controller = GetComponent<ACharacterController>();
    _aggroSystem = GetComponent<AggroSystem>();
    _powerManager = GetComponent<PowerManager>();
    ragdoll = GetComponent<Ragdoll>();
    animator = GetComponentInChildren<es::Animator>();
    // The figure starts as one animated body.
    if (ragdoll) ragdoll->EnableRagdoll(false);
}

void Character::Update() {
    if (invincibilityTimer > 0) invincibilityTimer -= es::Time::deltaTime;

    // Every figure has an aggro system and a controller; the level finale takes the hero's aggro
    // system away, and then it aims at nothing.
    Character* target = _aggroSystem && _aggroSystem->enabled() ? _aggroSystem->target() : nullptr;
    _controller->SetTarget(target ? target->transform() : nullptr);

    if (animator && rbCharacter)
        animator->SetBool("Falling", std::fabs(rbCharacter->velocity().y) >= FALLING_SPEED);
}

APowerSource* Character::UsePower(PowerType type) {
    return _powerManager->UsePowerOfType(type);
}

void Character::PlayHitSound() {
    OVMANAGER->soundManager->PlayEffect("Hit" + std::to_string(es::Random::Range(1, 4)), 1.0f,
                                        es::Random::Range(0.8f, 1.2f), "", 0.03f);
}

bool Character::TakeHit(bool vibrate) {
    if (invincibilityTimer > 0) return false;
    if (vibrate && CompareTag("Player")) OVMANAGER->vibrationManager->HeavyImpact(0.03f, "");
    --hps;
    // A killing hit is heard as the figure's death (an enemy's cry, the lose jingle), not as a hit.
    if (hps > 0) PlayHitSound();
    return true;
}

void Character::DamageFrom(es::Vec3 from) {
    if (!TakeHit(true)) return;
    if (hps <= 0)
        DieFrom(from, HIT_PUSH);
    else
        ShowHit();
    invincibilityTimer = INVICIBILITY_TIME;
}

void Character::Damage() {
    if (!TakeHit(false)) return;
    if (hps <= 0)
        Die();
    else
        ShowHit();
    invincibilityTimer = INVICIBILITY_TIME;
}

void Character::ShowHit() {
    FlashColor(es::Color::Red(), 2);
}

void Character::Electrocute() {
    if (hps <= 0) return;
    hps = 0;
    if (animator) animator->SetBool("Stun", true);
    if (pfFxElectrified)
        GAME->fxManager->PlayFx(pfFxElectrified.Get(),
                                transform()->position() + es::V3::up * ELECTRIFIED_FX_HEIGHT, 1.0f, 0.0f);
    FlashColor(CYAN, 5);
    InvokeCallback(
        STUN_TIME,
        [this] {
            if (animator) animator->SetBool("Stun", false);
            Die();
        },
        false);
}

void Character::Die() {
    hps = 0;
    if (animator) animator->enabled(false);
    if (rbCharacter) rbCharacter->isKinematic(true);
    if (auto* own = GetComponent<es::Collider>()) own->enabled(false);
    if (ragdoll) ragdoll->EnableRagdoll(true);
    ChangeMats(matDead);
}

void Character::DieFrom(es::Vec3 from, float force) {
    Die();
    if (!ragdoll) return;
    es::Rigidbody* body = ragdoll->GetFirstRigidbody();
    if (!body) return;
    es::Vec3 direction = es::Normalized(body->position() - from);
    // Pushed at the point of the limb's bounds closest to the hit, so it also spins away from it.
    body->AddForceAtPosition(direction * force, body->ClosestPointOnBounds(from),
                             es::ForceMode::VelocityChange);
}

void Character::PlayAnimation(const std::string& triggerName) {
    if (animator) animator->SetTrigger(triggerName);
}

void Character::PlayAnimation(const std::string& boolName, bool value) {
    if (animator) animator->SetBool(boolName, value);
}

void Character::VisibleRenderers(std::vector<es::MeshRenderer*>& out) const {
    GetComponentsInChildren(out);
}

void Character::ChangeMats(const std::shared_ptr<es::Material>& m) {
    es::Scratch<es::MeshRenderer*> renderers;
    VisibleRenderers(*renderers);
    for (auto* r : renderers) {
        // A flash still running belongs to the material being replaced.
        es::DOTween::Kill(r, false);
        r->SetSharedMaterial(m);
    }
}

void Character::FlashColor(es::Color c, float duration) {
    es::Scratch<es::MeshRenderer*> renderers;
    VisibleRenderers(*renderers);
    const int loops = static_cast<int>(duration);
    for (auto* r : renderers) {
        // A flash cut short would leave its tint behind as the next flash's resting colour.
        es::DOTween::Kill(r, true);
        es::Tween::To([r] { return r->material()->color(); }, [r](es::Color v) { r->material()->color(v); },
                      c, FLASH_TIME)
            .SetTarget(r)
            .SetEase(es::Ease::Flash, FLASH_STEPS)
            .SetLoops(loops, es::LoopType::Yoyo);
    }
}

void Character::KeyShootProjectile() {
    _onShootProjectile.Invoke();
    _onShootProjectile.RemoveAllListeners();
}

} // namespace Orvel
