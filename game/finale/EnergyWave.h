// A train of coloured wave objects that breaks end walls, one wave object per wall. SetWave gives it
// elements: each brings the element's saved skill level + 1 wave objects in the element's colour,
// spawned one behind the other (10 units apart, 0.1 s apart) behind `_posWave`; the debug line
// "wave : " + count follows. Each end wall its trigger volume meets breaks and spends the front wave
// object, and the rest close up; the wall that spends the last one wins the level. Idle until
// SetWave: what carries it into the walls (an animation, a moving body) is the level's layout.
#pragma once

#include "game/frame/OvBehaviour.h"
#include "game/frame/PowerType.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace es {
class GameObject;
}

namespace Orvel {

class EnergyWave : public OvBehaviour {
public:
    // Wave objects of one element and their colour.
    struct StructWave {
        int32_t NbWave = 0;
        es::Color ColorWave = es::Color::White();
        StructWave() = default;
        StructWave(int32_t nbWave, es::Color colorWave) : NbWave(nbWave), ColorWave(colorWave) {}
        static void Reflect(es::Reflector<StructWave>& r);
    };

    static constexpr float WAVE_SPACING = 10;     // world units between wave objects
    static constexpr double SPAWN_INTERVAL = 0.1; // seconds between wave objects
    static constexpr es::Vec3 DEATH_FX_OFFSET{0, 0, 2};

    int32_t _nbWall = 0;                                   // wave objects left: walls it can still break
    es::Ref<es::GameObject> _fxDeath;                      // spawned when the last wave object is spent
    es::Ref<es::GameObject> _wave;                         // one wave object (particle systems)
    es::Ref<es::GameObject> _posWave;                      // anchor of the front wave object
    std::vector<es::Ref<es::GameObject>> _listCurrentWave; // front first
    std::vector<StructWave> waves;

    // Appends one entry per element and spawns the whole train.
    void SetWave(const std::vector<PowerType>& types);
    void OnTriggerEnter(es::Collider* other) override;

    static void Reflect(es::Reflector<EnergyWave>& r);

private:
    es::Routine SpawnWaves();
    es::Routine CloseUp();
};

} // namespace Orvel
