#include "game/characters/Pet.h"

#include "game/frame/Game.h"
#include "game/levels/Map.h"
#include "game/powers/AProjectile.h"

#include "engine/anim/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/RigidbodyTweens.h"
#include "engine/ui/Image.h"

namespace Orvel {

namespace {
const es::Color CLOSE_COLOR{1, 0.9215686f, 0.0156863f, 1};
const es::Color FAR_COLOR{1, 1, 1, 1};
} // namespace

void Pet::Reflect(es::Reflector<Pet>& r) {
    r.Field("_speed", &Pet::_speed).Range(0, 100);
    r.Field("_fireRate", &Pet::_fireRate).Range(0, 60);
    r.Field("_fireBall", &Pet::_fireBall).Required();
    r.Field("_circle", &Pet::_circle);
    r.Message("FindTarget", &Pet::FindTarget);
}

void Pet::Awake() {
    OvBehaviour::Awake();
    _anim = GetComponentInChildren<es::Animator>();
    _rb = GetComponent<es::Rigidbody>();
    InvokeRepeating("FindTarget", UPDATE_RATE, UPDATE_RATE);
    es::Scratch<es::Collider*>::Reserve(SCAN_ROOM);
}

void Pet::OnEnable() {
    OvBehaviour::OnEnable();
    if (_subscribed) return;
    _subscribed = true;
    Map* map = GAME->map().Get();
    _jumpMap = map;
    _jumpListener = map->OnJump.AddListener(this, [this](es::Vec3 pos) { Jump(pos); });
}

void Pet::OnDestroy() {
    OvBehaviour::OnDestroy();
    // Only the map the pet listens to: another map's listener with the same number is not ours.
    Map* map = GAME ? GAME->map().Get() : nullptr;
    if (map && _jumpMap && map == _jumpMap.Get()) map->OnJump.RemoveListener(_jumpListener);
}

void Pet::FindTarget() {
    es::Transform* enemy = nullptr;
    es::Transform* player = nullptr;
    es::Scratch<es::Collider*> nearby;
    es::Physics::OverlapSphere(transform()->position(), DETECTION_RADIUS, *nearby);
    for (es::Collider* c : nearby) {
        es::GameObject* o = c->gameObject();
        if (o->CompareTag(PLAYER_TAG))
            player = o->transform();
        else if (o->CompareTag(ENEMY_TAG))
            enemy = o->transform();
    }
    _enemy = enemy;
    _player = player;
    if (player) {
        _distToPlayer = es::Distance(transform()->position(), player->position());
        _followPlayer = _distToPlayer < FOLLOW_DISTANCE;
        if (_circle) _circle->color = _followPlayer ? CLOSE_COLOR : FAR_COLOR;
    }
    _target = _enemy ? _enemy : _player;
}

void Pet::Update() {
    if (GAME->state() != Game::States::Playing) return;
    if (_enemy)
        Shoot();
    else if (_player && _followPlayer && !_shooting)
        FollowPlayer();
    if (_target) {
        transform()->LookAt(*_target);
        es::Vec3 e = transform()->localEulerAngles();
        transform()->localEulerAngles({0, e.y, 0});
    }
}

void Pet::Shoot() {
    const double now = es::Time::time;
    if (!(now - _fireTime > _fireRate)) return;
    _fireTime = now;
    StopMoving();
    Play("Roll");
    _shooting = true;
    InvokeCallback(
        _fireRate,
        [this] {
            _shooting = false;
            Play("Idle");
        },
        false);
    es::GameObject* ball = es::Instantiate(&*_fireBall, transform()->position() + es::Vec3(0, 1, 0),
                                           es::Q::identity, GAME->map()->transform());
    // The shot is on the pet's side, as every projectile takes its user's layer: a pet on the
    // player's layer never burns the player it escorts.
    const int layer = gameObject()->layer;
    ball->Walk([layer](es::GameObject* o) { o->layer = layer; });
    ball->GetComponent<AProjectile>()->OnShoot(_enemy.Get());
}

void Pet::FollowPlayer() {
    if (_distToPlayer < MIN_DIST_TO_PLAYER) {
        StopMoving();
        return;
    }
    _rb->velocity(transform()->forward() * _speed);
    Play("Run");
}

void Pet::StopMoving() {
    _rb->velocity(es::Vec3(0));
    Play("Idle");
}

void Pet::Play(const char* trigger) {
    if (!_anim) return;
    // Triggers wait until a transition takes them: one asked for earlier and not taken (an "Idle"
    // just before a "Roll") would otherwise cut the next pose short.
    for (const char* t : {"Idle", "Run", "Roll"})
        _anim->ResetTrigger(t);
    _anim->SetTrigger(trigger);
}

void Pet::Jump(es::Vec3 pos) {
    if (!isActiveAndEnabled()) return; // a hidden pet stays where it is
    es::Ref<es::Rigidbody> rb = _rb;
    // The tween places the body each physics step; without this, gravity would pile up a fall
    // speed all through the arc and slam the pet into the landing.
    auto still = [rb] {
        if (rb) rb->velocity(es::Vec3(0));
    };
    es::DOJump(&*_rb, pos, JUMP_HEIGHT, 1, JUMP_TIME).OnUpdate(still).OnComplete(still);
}

} // namespace Orvel
