/*
 * Spawns a train of wave objects and spends them one per end wall met. SetWave queues entries and
 * starts the spawning coroutine, which counts and lists the objects; OnTriggerEnter takes from
 * that count and from the front of the list, then starts CloseUp to move the rest forward.
 */
#include "game/finale/EnergyWave.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/finale/Wall_End.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/levels/Map.h"
#include "game/powers/APowerSource.h"

#include <algorithm>
#include <string>

namespace Orvel {

void EnergyWave::StructWave::Reflect(es::Reflector<StructWave>& r) {
    r.Field("NbWave", &StructWave::NbWave);
    r.Field("ColorWave", &StructWave::ColorWave);
}

void EnergyWave::Reflect(es::Reflector<EnergyWave>& r) {
    r.Field("_nbWall", &EnergyWave::_nbWall);
    r.Field("_fxDeath", &EnergyWave::_fxDeath);
    r.Field("_wave", &EnergyWave::_wave).Required();
    r.Field("_posWave", &EnergyWave::_posWave).Required();
    r.Field("waves", &EnergyWave::waves);
}

void EnergyWave::SetWave(const std::vector<PowerType>& types) {
    // The + 1 gives an element at saved level 0 one wave object; level 2 gives three.
    for (PowerType type : types)
        waves.emplace_back(DATAMANAGER->GetSkillLevel(PowerTypeName(type)) + 1,
                           APowerSource::GetPowerTypeColor(type));
    StartCoroutine(SpawnWaves());
}

es::Routine EnergyWave::SpawnWaves() {
    _nbWall = 0;
    int slot = 0;
    // By index: an entry appended while the train is spawned joins it.
    for (size_t w = 0; w < waves.size(); ++w) {
        // A copy, because the coroutine suspends below: an append to `waves` meanwhile may
        // reallocate the vector and would leave a reference dangling.
        const StructWave wave = waves[w];
        _nbWall += wave.NbWave;
        for (int i = 0; i < wave.NbWave; ++i) {
            // `slot` runs on across entries: with entries of 2 and 3 the objects take slots 0 to
            // 4, the last 40 units behind the anchor.
            es::Vec3 at = _posWave->transform()->position() -
                          transform()->forward() * (WAVE_SPACING * static_cast<float>(slot));
            es::GameObject* spawned =
                es::Instantiate(_wave.Get(), at, _wave->transform()->localRotation(), transform());
            ++slot;
            if (auto* ps = spawned->GetComponent<es::ParticleSystem>()) ps->startColor = wave.ColorWave;
            if (auto* ps = spawned->GetComponentInChildren<es::ParticleSystem>(true))
                ps->startColor = wave.ColorWave;
            _listCurrentWave.emplace_back(spawned);
            co_await es::WaitForSeconds(SPAWN_INTERVAL);
        }
    }
    es::Log::Info("wave : " + std::to_string(_nbWall));
}

es::Routine EnergyWave::CloseUp() {
    float t = 0;
    while (t < 1) {
        t += es::Time::deltaTime;
        // The step grows with the elapsed time and applies to the gap still left; clamped to 1, it
        // makes the last pass land exactly on the slot.
        const float step = std::min(t, 1.0f);
        const es::Vec3 anchor = _posWave->transform()->localPosition();
        for (size_t i = 0; i < _listCurrentWave.size(); ++i) {
            es::GameObject* wave = _listCurrentWave[i].Get();
            if (!wave) continue;
            es::Transform* tw = wave->transform();
            es::Vec3 slot = anchor - transform()->forward() * (WAVE_SPACING * static_cast<float>(i));
            tw->localPosition(tw->localPosition() + (slot - tw->localPosition()) * step);
        }
        co_await es::NextFrame();
    }
}

void EnergyWave::OnTriggerEnter(es::Collider* other) {
    es::GameObject* hit = other->gameObject();
    if (hit->tag.find("WallEnd") == std::string::npos || _nbWall <= 0) return;
    if (auto* wall = hit->GetComponentInParent<Wall_End>()) wall->DestroyWall();
    --_nbWall;
    // An entry's whole count is added before its objects are spawned one by one, so a wall met
    // early can find the list empty while _nbWall is still above 0.
    if (!_listCurrentWave.empty()) {
        if (_listCurrentWave.front()) es::Destroy(_listCurrentWave.front().Get());
        _listCurrentWave.erase(_listCurrentWave.begin());
    }
    StartCoroutine(CloseUp());
    if (_nbWall > 0) return;
    Map* map = GAME->map().Get();
    // Placed under the map or under nothing, so the effect does not vanish with this object, which
    // is switched off below.
    if (_fxDeath)
        es::Instantiate(_fxDeath.Get(), transform()->position() + DEATH_FX_OFFSET, es::Q::identity,
                        map ? map->transform() : nullptr);
    GAME->state(Game::States::Win);
    gameObject()->SetActive(false);
}

} // namespace Orvel
