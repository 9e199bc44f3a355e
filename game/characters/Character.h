// Characters: the fighting figures of a level and what moves and aims them. `Character` is the
// common base of the player's character and the enemies: hit points with a short invulnerability
// after each counted hit, the three ways of being hurt (a hit from a point, a plain hit,
// electrocution), death as a ragdoll in the dead material, the red or cyan flash of a hit, and the
// animator's "Falling" flag. Projectiles, boulders, lightning and kill zones act on figures only
// through these operations; a figure is found from a collider with GetComponentInParent<Character>.
//
// A figure's root object carries the Character, a Rigidbody, a collider, a movement controller
// (ACharacterController), an AggroSystem, a PowerManager and a Ragdoll; the Animator and the visible
// mesh renderers sit on child objects (the limbs).
#pragma once

#include "game/frame/OvBehaviour.h"
#include "game/powers/APowerSource.h"

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace es {
class Animator;
class Material;
class MeshRenderer;
class Rigidbody;
class Transform;
class GameObject;
} // namespace es

namespace Orvel {

class ACharacterController;
class AggroSystem;
class PowerManager;
class Ragdoll;

class Character : public OvBehaviour {
public:
    using PowerType = APowerSource::PowerType;

    // Seconds of invulnerability after each counted hit.
    static constexpr float INVICIBILITY_TIME = 0.5f;
    // Push strength of the rock boulder's hit.
    static constexpr float STRENGH = 2000.0f;
    // Push (a velocity change, world units per second) given to the ragdoll by a killing hit.
    static constexpr float HIT_PUSH = 200.0f;

    // ---- editor data
    es::Ref<es::Transform> tHand;            // the hand bone; no game logic reads it
    std::shared_ptr<es::Material> matDead;   // worn by every visible renderer after death
    es::Ref<es::GameObject> pfFxElectrified; // effect template played on electrocution
    int hps = 1;                             // hit points; dead at 0 or less

    // ---- found at creation
    es::Ref<es::Animator> animator;     // first animator on the object or its children
    es::Ref<es::Rigidbody> rbCharacter; // body on the figure's own object
    es::Ref<Ragdoll> ragdoll;

    // Seconds of invulnerability left.
    float invincibilityTimer = 0;

    // The companions on the figure's own object (found at creation; every figure has them).
    es::Ref<ACharacterController> controller() const { return _controller; }
    es::Ref<AggroSystem> aggroSystem() const { return _aggroSystem; }
    es::Ref<PowerManager> powerManager() const { return _powerManager; }
    // The pending shot: fired (and emptied) by KeyShootProjectile at the shooting animation's key frame.
    es::Event<>& onShootProjectile() { return _onShootProjectile; }

    void Awake() override;
    void Update() override;

    bool IsDead() const { return hps <= 0; }

    // Uses the closest stored power of that element through the power manager; the source used, or none.
    virtual APowerSource* UsePower(PowerType type);
    // One hit from the world point `from`; a killing hit pushes the ragdoll away from it.
    virtual void DamageFrom(es::Vec3 from);
    // One hit without a direction; a killing hit lets the figure fall where it stands.
    virtual void Damage();
    // Stuns the figure (dead at once, still standing) and kills it 1 s of game time later.
    virtual void Electrocute();
    // Dies and pushes the first ragdoll body away from `from` by `force` (a velocity change).
    virtual void DieFrom(es::Vec3 from, float force);
    virtual void Die();
    virtual void PlayAnimation(const std::string& triggerName);
    virtual void PlayAnimation(const std::string& boolName, bool value);
    // Sets the material of every visible renderer (dropping their own copies).
    virtual void ChangeMats(const std::shared_ptr<es::Material>& m);

    // Animation key event of the shooting animations: fires the pending shot once.
    void KeyShootProjectile();
    // Flashes every visible renderer's main colour to `c` and back, `duration` (truncated) times,
    // 0.5 s per flash pair: a hit (2) flashes twice in 0.5 s.
    void FlashColor(es::Color c, float duration);

    static void Reflect(es::Reflector<Character>& r);

protected:
    // Every visible renderer: the mesh renderers on the object and its active children (figures are
    // built from mesh parts on bone objects; particles, lines and trails are left alone).
    void VisibleRenderers(std::vector<es::MeshRenderer*>& out) const;
    // Plays the hit sound ("Hit1".."Hit3") with a random pitch.
    void PlayHitSound();
    // How a counted hit that leaves the figure standing shows: a red flash.
    virtual void ShowHit();

private:
    // Counts one hit; true when it was counted (not within the invulnerability window).
    bool TakeHit(bool vibrate);

    es::Ref<ACharacterController> _controller;
    es::Ref<AggroSystem> _aggroSystem;
    es::Ref<PowerManager> _powerManager;
    es::Event<> _onShootProjectile;
};

} // namespace Orvel
