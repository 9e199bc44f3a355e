#include "game/powers/RockBoulder.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/RigidbodyTweens.h"
#include "game/characters/Character.h"
#include "game/characters/Enemy.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/DataManager.h"
#include "game/frame/FxManager.h"
#include "game/frame/Game.h"
#include "game/powers/PowerManager.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationManager.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Orvel {

void RockBoulder::Awake() {
    APowerSource::Awake();
    _rbRock = GetComponent<es::Rigidbody>();
    // However deep it was pushed into something, it comes out at a pace that grows with its weight.
    _rbRock->maxDepenetrationVelocity(_rbRock->mass());
    _initialColor = rockModel->material()->color();
}

void RockBoulder::OnEnable() {
    APowerSource::OnEnable();
    ChangeColor(_initialColor);
}

void RockBoulder::OnDisable() {
    APowerSource::OnDisable();
    ChangeColor(DISABLED_COLOR);
    // The map greys the boulder by disabling it, and a lift goes on through that. A boulder whose
    // object goes inactive (or is destroyed) stops its lift there: it must not keep the next
    // boulders from being lifted, nor stay weightless or leave its throw on the user.
    if (gameObject()->activeInHierarchy() || _currentJediForce.Get() != this) return;
    ReleaseJediForce();
    es::DOTween::Kill(_rbRock.Get(), false);
    _rbRock->useGravity(true);
    if (_thrower) _thrower->onShootProjectile().RemoveListener(_throwListener);
    _thrower = nullptr;
}

void RockBoulder::ChangeColor(es::Color c) {
    if (auto* model = GetComponentInChildren<es::MeshRenderer>()) model->material()->color(c);
}

void RockBoulder::Select() {
    APowerSource::Select();
    _isSelected = true;
}

void RockBoulder::Deselect() {
    APowerSource::Deselect();
    _isSelected = false;
    if (!user) return;
    // Straight out of the list: walking away gives the boulder up, with no empty notice.
    auto& stored = user->powerManager()->storedPowers();
    std::erase_if(stored,
                  [this](const PowerManager::StoredPowerPtr& sp) { return sp->powerSource.Get() == this; });
}

void RockBoulder::Update() {
    static const es::LayerMask DECORS = es::LayerMask::GetMask({"Decors"});
    es::Transform* arrow = tArrowPlaceHolder.Get();
    bool shown = false;
    es::RaycastHit hit;
    const es::Vec3 at = transform()->position();
    PlayerCharacter* pc = PLAYER ? PLAYER->character.Get() : nullptr;
    if (_isSelected && arrow && pc &&
        es::Physics::Raycast(at, es::V3::down, hit, std::numeric_limits<float>::infinity(), DECORS)) {
        es::Vec3 away = es::Normalized(at - pc->transform()->position());
        away.y = 0;
        arrow->position(hit.point);
        if (es::SqrMagnitude(away) > 1e-8f) arrow->rotation(es::Q::LookRotation(away));
        shown = true;
    }
    if (arrow && arrow->gameObject()->activeSelf() != shown) arrow->gameObject()->SetActive(shown);
    if (_fxCooldown > 0) _fxCooldown -= es::Time::deltaTime;
}

void RockBoulder::OnUse(Character* by) {
    APowerSource::OnUse(by);
    if (_currentJediForce) return; // another boulder is up: the use is spent
    _currentJediForce = this;
    if (!StartCoroutine(JediRock())) ReleaseJediForce(); // an inactive boulder cannot rise
}

es::Routine RockBoulder::JediRock() {
    // The routine ends with the boulder, so `this` is alive at every step below.
    _rbRock->velocity(es::Vec3(0));
    _rbRock->useGravity(false);

    es::Ref<es::Rigidbody> body = _rbRock;
    es::DOMove(body.Get(), transform()->position() + es::V3::up * LIFT_HEIGHT, LIFT_TIME).OnComplete([body] {
        if (!body) return;
        es::Rigidbody* b = body.Get();
        auto shake = [b](float seconds) {
            return es::DOShakePosition(b, seconds, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, false,
                                       true);
        };
        shake(SHAKE_TIMES[0]).OnComplete([body, shake] {
            if (!body) return;
            shake(SHAKE_TIMES[1]).OnComplete([body, shake] {
                if (body) shake(SHAKE_TIMES[2]);
            });
        });
    });

    float held = 0;
    do {
        held += es::Time::deltaTime;
        co_await es::EndOfFrame();
    } while (held < HOLD_TIME);

    _rbRock->useGravity(true);

    // A user gone meanwhile throws nothing; the guard is released all the same.
    if (Character* thrower = user.Get()) {
        _thrower = thrower;
        thrower->onShootProjectile().RemoveAllListeners();
        es::Ref<Character> who = thrower;
        _throwListener = thrower->onShootProjectile().AddListener(this, [this, who] {
            if (who) ShootRock(who.Get());
        });
        thrower->PlayAnimation(onUseAnimation);
    }
    InvokeCallback(
        RELEASE_TIME, [this] { ReleaseJediForce(); }, false);
}

void RockBoulder::ReleaseJediForce() {
    if (_currentJediForce.Get() == this) _currentJediForce = nullptr;
}

void RockBoulder::ShootRock(Character* thrower) {
    _thrower = nullptr;
    OVMANAGER->soundManager->PlayEffect("ShootRock" + std::to_string(es::Random::Range(1, 4)), 1.0f, "",
                                        0.03f);
    OVMANAGER->vibrationManager->MediumImpact(0.03f, "");

    const es::Vec3 from = thrower->transform()->position();
    const es::Vec3 d = es::Normalized(transform()->position() - from);
    float m = 1;
    if (GAME->AbUpgradedPowers()) {
        const float k = GAME->AbUpgradeSteps() ? 0.5f : 2.0f;
        m = k * static_cast<float>(DATAMANAGER->GetSkillLevel(PowerTypeName(powerType))) + 1.0f;
    }
    const es::Vec3 impulse(d.x * Character::STRENGH * m, 0, d.z * Character::STRENGH * m);
    // Pushed on the side facing the thrower, a little above its feet, so it also spins away.
    const es::Vec3 raised = from + es::V3::up;
    auto* collider = GetComponent<es::Collider>();
    const es::Vec3 point = collider ? collider->ClosestPointOnBounds(raised) : transform()->position();
    _rbRock->AddForceAtPosition(impulse, point, es::ForceMode::Impulse);
}

void RockBoulder::OnCollisionEnter(const es::Collision& collision) {
    es::GameObject* other = collision.collider ? collision.collider->gameObject() : collision.gameObject;
    Enemy* enemy = other ? other->GetComponentInParent<Enemy>() : nullptr;
    if (!enemy) return;
    // Every touch counts; the enemy's short invulnerability keeps a roll-over to one hit.
    enemy->DamageFrom(transform()->position());
    if (_fxCooldown > 0) return;
    GAME->fxManager->PlayFx(fxImpact.Get(), transform()->position(), -1.0f, IMPACT_SHAKE);
    _fxCooldown = FX_COOLDOWN;
}

void RockBoulder::Reflect(es::Reflector<RockBoulder>& r) {
    r.Field("onUseAnimation", &RockBoulder::onUseAnimation);
    r.Field("fxImpact", &RockBoulder::fxImpact).Required();
    r.Field("tArrowPlaceHolder", &RockBoulder::tArrowPlaceHolder);
    r.Field("rockModel", &RockBoulder::rockModel).Required();
}

} // namespace Orvel
