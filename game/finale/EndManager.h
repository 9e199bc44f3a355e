// The spot-hopping finale of a level. After the last step the map hands the hero over (End): it
// leaps onto the starting platform (the manager's first child), the in-game buttons give way to one
// finale button per element, and each spot under `spots` shows the element to press next. A press
// of the shown element hops the hero onto that spot; a wrong press, or the last spot reached, ends
// the hopping: the hero jumps to `endSpot` and throws the end projectile, which breaks one end wall
// per spot reached and wins the level.
//
// Phases: waiting -> leaping to the platform (2 s, 0.5 s jump, 0.1 s) -> hopping -> projectile
// (1 s jump, 1 s throw) -> the projectile decides. The finale runs only with the game's AbEnd2
// switch on; otherwise the manager switches its own object off when first enabled and the level is
// won as soon as its last step is cleared.
#pragma once

#include "game/frame/OvBehaviour.h"
#include "game/frame/PowerType.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace es {
class GameObject;
class Transform;
class VirtualCamera;
} // namespace es

namespace Orvel {

class EndProjectile;
class PowerUiSpot;

class EndManager : public OvBehaviour {
public:
    // The effect spawned on each successful hop for one element.
    struct StructFX {
        PowerType type = PowerType::Fire;
        es::Ref<es::GameObject> fx;
        static void Reflect(es::Reflector<StructFX>& r);
    };

    // The end manager created last; the finale buttons and the projectile address the finale here.
    static inline es::Ref<EndManager> instance;

    // Jumps of the finale: arc height (world units) and seconds.
    static constexpr float PLATFORM_DELAY = 2, PLATFORM_JUMP_POWER = 7, PLATFORM_JUMP_TIME = 0.5f;
    static constexpr float TAKE_OVER_DELAY = 0.1f;
    static constexpr float HOP_POWER = 0.5f, HOP_TIME = 0.3f, HOP_TURN_TIME = 0.6f;
    static constexpr float END_JUMP_POWER = 3, END_JUMP_TIME = 1;
    static constexpr float THROW_DELAY = 1;
    static constexpr float MARKER_RAISE = 1;        // the marker floats this high above its spot
    static constexpr float PROJECTILE_RAISE = 0.5f; // the projectile appears this high above the hero

    es::Ref<es::VirtualCamera> endVCam;  // view while hopping along the spots
    es::Ref<es::VirtualCamera> endVCam2; // view while jumping to the throwing spot
    es::Ref<es::VirtualCamera> endVCam3; // view following the projectile
    float speed = 2;                     // not read by the game
    es::Ref<es::GameObject> spots;       // its children, in order, are the spots
    es::Ref<es::GameObject> _character;  // the hero, once the finale has taken it over
    es::Ref<PowerUiSpot> prefPowerSpot;  // the marker placed on each spot
    // Spots reached; during the projectile phase, the end walls still to break.
    int32_t currentIndexSpot = 0;
    es::Ref<es::Transform> endSpot; // the throwing spot: where the last jump lands and faces
    es::Ref<EndProjectile> prefProjectile;
    es::Ref<es::GameObject> currentProj; // the thrown projectile
    std::vector<StructFX> fxs;
    float Time = 10; // seconds the spot timers shrink over, in all

    void Awake() override;
    void OnEnable() override;

    // Starts the finale: the hero drops its powers, turns white and leaps onto the platform.
    void End();
    // A finale button's press with its element: the next hop, or the end of the hopping.
    void TryNext(PowerType type);

    // The number of spots of the row.
    int SpotCount() const;
    // The element shown on spot `index`, None once that spot is gone or when it has no marker.
    PowerType SpotElement(int index) const;
    // True once the projectile phase has begun.
    bool Throwing() const { return _throwing; }
    // True from the take-over until the hopping ends: the finale buttons are up.
    bool Hopping() const { return _hopping; }

    static void Reflect(es::Reflector<EndManager>& r);

private:
    void TakeOver();
    void EndProj();
    void LauncProj();
    void FX(PowerType t);
    void InitSpot();
    void InitPlayer();
    void DestroyUslessComponent();
    void DestroySpot();
    // Starts the visual timer of spot `index`: it shrinks to nothing over Time / n * (n - reached).
    void StartSpotTimer(int index);
    es::Transform* Spot(int index) const;
    es::Transform* Hero() const;

    bool _enabledOnce = false;
    bool _hopping = false;
    bool _throwing = false;
};

} // namespace Orvel
