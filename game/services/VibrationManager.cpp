/*
 * Thins out haptic requests and records the accepted ones in a bounded list. Impact checks the
 * setting, then the channel's interval, and only then stores the pulse; a channel it has not met
 * before is added on the spot.
 */
#include "game/services/VibrationManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"

#include <limits>

namespace Orvel::Ambit {

void VibrationManager::Reflect(es::Reflector<VibrationManager>&) {}

void VibrationManager::Awake() {
    OvBehaviour::Awake();
    es::Log::Info("[VIBRATION] no haptic device reachable: pulses are recorded only");
    // Minus infinity lets the first pulse of each strength through, whatever the clock reads.
    for (Strength s : {Strength::Light, Strength::Medium, Strength::Heavy})
        _lastTime.try_emplace(Channel(s, ""), -std::numeric_limits<double>::infinity());
    _pulses.reserve(MAX_PULSES);
}

void VibrationManager::Impact(Strength strength, float delta, const std::string& key) {
    OvManager* root = OvManager::instance.Get();
    if (root && root->dataManager && !root->dataManager->GetVibration()) return;
    std::string channel = Channel(strength, key);
    auto it = _lastTime.find(channel);
    if (it != _lastTime.end() && es::Time::time - it->second < delta) return;
    if (it != _lastTime.end())
        it->second = es::Time::time;
    else
        _lastTime.emplace(std::move(channel), es::Time::time);
    // Drops the older half in one go: at 1000 pulses the first 500 leave and the new one makes
    // 501, so the costly shift comes once per 500 pulses.
    if (_pulses.size() >= MAX_PULSES) _pulses.erase(_pulses.begin(), _pulses.begin() + MAX_PULSES / 2);
    _pulses.push_back({strength, key, es::Time::time});
}

} // namespace Orvel::Ambit
