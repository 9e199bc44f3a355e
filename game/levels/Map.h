// One level instance: the root of a level template. On creation it wires the steps of its step
// system (completion when only the landing point is left, enemies woken when a step starts, the
// player's jump when a step becomes next, the win after the last step), starts the first step when
// play begins, and switches the level's power sources by element.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/frame/AMap.h"
#include "game/frame/Game.h"
#include "game/frame/OvBehaviour.h"
#include "game/frame/PowerType.h"

#include <cstdint>
#include <vector>

namespace Orvel {

class APowerSource;
class Enemy;
class Step;
class StepSystem;

// Which element a level offers on an in-game power button, and the source it hands over.
struct PowerMap {
    PowerType powerType = PowerType::None;
    es::Ref<APowerSource> source;
    static void Reflect(es::Reflector<PowerMap>& r);
};

class Map : public AMap {
public:
    es::Ref<es::Transform> tPowerSources;
    // Raised with the landing point when the player starts jumping to the next step.
    es::Event<es::Vec3> OnJump;
    std::vector<PowerMap> PowerOnMap;

    // Seconds of the jump between steps, its start delay and height.
    static constexpr float JUMP_HEIGHT = 3;
    static constexpr float JUMP_TIME = 1;
    static constexpr float JUMP_DELAY = 2;

    es::Vec3 GetSpawnPoint() const;
    // The enemies below the level on active objects, in hierarchy order. The list is kept by the map
    // and rebuilt only when the scene's make-up changed; it is valid until then.
    const std::vector<Enemy*>& GetEnemies() const;
    // The closest enemy within `range` (0: any distance); ties keep the earlier one.
    Enemy* GetClosestEnemy(es::Vec3 pos, float range) const;
    void KillEnemies();
    void EnablePowerSourcesOfType(PowerType type);
    StepSystem* stepSystem() const { return _stepSystem.Get(); }

    void Awake() override;
    void Start() override;

    static void Reflect(es::Reflector<Map>& r);

protected:
    virtual void WireStep(Step* step);
    virtual void OnAllStepsComplete();
    void OnStateChange(Game::States state);

    es::Ref<StepSystem> _stepSystem;

private:
    mutable std::vector<Enemy*> _enemies;
    mutable uint64_t _enemiesAt = UINT64_MAX; // the world's scene-change count they were listed at
};

} // namespace Orvel
