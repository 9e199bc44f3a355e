// RockBoulder: a rock power source that is itself the weapon. It lies loose in the level, grey while
// the player's element is not Rock and in its own colour while it is. When the player's character
// uses it, the boulder rises half a unit, hangs shaking in the air for a moment, then is hurled away
// from the character at the key frame of the throwing animation, hurting every enemy it runs into.
// Only one boulder in the whole game is lifted at a time.
//
// While selected it shows an arrow on the ground under itself, pointing the way it would be thrown.
// Walking away from it (leaving the selection) gives up its stored power at once.
//
// The template carries a dynamic Rigidbody and a solid collider on its own object, a trigger on
// the layer "Power" below it (what the character's detection finds), an Outline, the rock model and
// the arrow.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/powers/APowerSource.h"

#include <array>
#include <string>

namespace es {
class GameObject;
class MeshRenderer;
class Rigidbody;
class Transform;
struct Collision;
} // namespace es

namespace Orvel {

class RockBoulder : public APowerSource {
public:
    // The colour of a boulder the player cannot use (its element is not the player's).
    static constexpr es::Color DISABLED_COLOR{0.5f, 0.5f, 0.5f, 1.0f};
    // The lift: world units up and seconds to get there.
    static constexpr float LIFT_HEIGHT = 0.5f;
    static constexpr float LIFT_TIME = 0.5f;
    // The shakes that follow it, one after the other (seconds), and how they shake.
    static constexpr std::array<float, 3> SHAKE_TIMES{0.5f, 0.3f, 0.15f};
    static constexpr float SHAKE_STRENGTH = 0.2f;
    static constexpr int SHAKE_VIBRATO = 10;
    static constexpr float SHAKE_RANDOMNESS = 90.0f;
    // Seconds from the start of the lift to the throw.
    static constexpr float HOLD_TIME = 1.5f;
    // Seconds from the throw until the next boulder may be lifted.
    static constexpr float RELEASE_TIME = 1.0f;
    // Seconds between two impact effects of one boulder.
    static constexpr float FX_COOLDOWN = 1.0f;
    // Camera shake of the impact effect.
    static constexpr float IMPACT_SHAKE = 1.0f;

    // Animator trigger of the user's throwing animation (its key frame throws).
    std::string onUseAnimation;
    // Effect played where the boulder hits an enemy.
    es::Ref<es::GameObject> fxImpact;
    // The arrow on the ground that shows the throw direction while the boulder is selected.
    es::Ref<es::Transform> tArrowPlaceHolder;
    // The visible model; its material colour at creation is the boulder's own colour.
    es::Ref<es::MeshRenderer> rockModel;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const es::Collision& collision) override;

    void Select() override;
    void Deselect() override;
    void OnUse(Character* user) override;

    bool isSelected() const { return _isSelected; }
    // The boulder whose lift runs now (from the start of its lift until RELEASE_TIME after its
    // throw), or none.
    static RockBoulder* currentJediForce() { return _currentJediForce.Get(); }

    static void Reflect(es::Reflector<RockBoulder>& r);

private:
    // The lift: stop, rise and shake, hold, throw, and the guard released a moment later.
    es::Routine JediRock();
    // The throw, at the key frame of `thrower`'s throwing animation.
    void ShootRock(Character* thrower);
    void ChangeColor(es::Color c);
    // This boulder's lift is over (or cut short): the next boulder may be lifted.
    void ReleaseJediForce();

    // One lift in the whole game. Kept by the lifted boulder, so a boulder that is destroyed takes
    // it with it; one deactivated gives it back in OnDisable.
    static inline es::Ref<RockBoulder> _currentJediForce;

    es::Color _initialColor = es::Color::White();
    es::Ref<es::Rigidbody> _rbRock;
    float _fxCooldown = 0; // seconds
    bool _isSelected = false;
    // The throw waiting on the user's key frame, and whose event holds it.
    es::Ref<Character> _thrower;
    es::ListenerId _throwListener = 0;
};

} // namespace Orvel
