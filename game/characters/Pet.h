// Pet: the companion creature of the pet bonus. Four times a second it looks around (FindTarget):
// an enemy within reach is shot at with fire balls, at most once per _fireRate seconds; otherwise,
// once the player has come within 7 units, it trots after the player and stops 3 units short. When
// the player jumps to the next step, the pet jumps along at once and lands first. It acts only while
// a level is played; its scan runs in every state.
//
// The template carries a Rigidbody (dynamic, rotation frozen) and a collider on the pet's own
// object, an Animator below it with the triggers "Idle", "Run" and "Roll", and a ring image. The
// pet must not wear the "Player" tag: that tag marks the player's character for its scan.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace es {
class Animator;
class GameObject;
class Rigidbody;
class Transform;
namespace ui {
class Image;
}
} // namespace es

namespace Orvel {

class Map;

class Pet : public OvBehaviour {
public:
    static constexpr const char* ENEMY_TAG = "EnemyKiller";
    static constexpr const char* PLAYER_TAG = "Player";
    static constexpr float UPDATE_RATE = 0.25f;       // seconds between two scans
    static constexpr float DETECTION_RADIUS = 15.0f;  // scan radius, world units
    static constexpr size_t SCAN_ROOM = 64;           // colliders a scan has room for from the start
    static constexpr float MIN_DIST_TO_PLAYER = 3.0f; // it stops when closer than this to the player
    static constexpr float FOLLOW_DISTANCE = 7.0f;    // it comes running once the player is closer than this
    static constexpr float JUMP_HEIGHT = 3.0f;
    static constexpr float JUMP_TIME = 1.0f; // seconds

    float _speed = 5;    // running speed, units per second
    float _fireRate = 1; // minimum seconds between two shots, also the length of the shooting pose
    es::Ref<es::GameObject> _fireBall; // fire ball template; carries a FireBall
    es::Ref<es::ui::Image> _circle;    // ring around the pet: yellow while the player is close

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    // One look around (the repeating scan calls it by name).
    void FindTarget();
    // Jumps to `pos` (the map's jump event: the landing point of the player's jump).
    void Jump(es::Vec3 pos);

    es::Transform* enemy() const { return _enemy.Get(); }
    es::Transform* player() const { return _player.Get(); }
    es::Transform* target() const { return _target.Get(); }
    bool followPlayer() const { return _followPlayer; }
    bool shooting() const { return _shooting; }
    float distToPlayer() const { return _distToPlayer; }

    static void Reflect(es::Reflector<Pet>& r);

private:
    void Shoot();
    void FollowPlayer();
    void StopMoving();
    // Fires one of the animator's triggers ("Idle", "Run", "Roll"), dropping the others not yet taken.
    void Play(const char* trigger);

    double _fireTime = 0; // game time of the last shot
    bool _followPlayer = false;
    es::Ref<es::Transform> _enemy;
    es::Ref<es::Transform> _player;
    es::Ref<es::Transform> _target;
    es::Ref<es::Animator> _anim;
    es::Ref<es::Rigidbody> _rb;
    float _distToPlayer = 0;
    bool _shooting = false;

    bool _subscribed = false;
    es::Ref<Map> _jumpMap; // the map whose jump event the pet listens to
    es::ListenerId _jumpListener = 0;
};

} // namespace Orvel
