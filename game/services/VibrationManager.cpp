#include "game/services/VibrationManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"

namespace Orvel::Ambit {

void VibrationManager::Reflect(es::Reflector<VibrationManager>&) {}

void VibrationManager::Impact(Strength strength, float delta, const std::string& key) {
    OvManager* root = OvManager::instance.Get();
    if (root && root->dataManager && !root->dataManager->GetVibration()) return;
    std::string channel = std::to_string(static_cast<int>(strength)) + '\x1f' + key;
    auto it = _lastTime.find(channel);
    if (it != _lastTime.end() && es::Time::time - it->second < delta) return;
    _lastTime[channel] = es::Time::time;

    if (!_announced) {
        _announced = true;
        es::Log::Info("[VIBRATION] no haptic device reachable: pulses are recorded only");
    }
    if (_pulses.size() >= MAX_PULSES) _pulses.erase(_pulses.begin(), _pulses.begin() + MAX_PULSES / 2);
    _pulses.push_back({strength, key, es::Time::time});
}

} // namespace Orvel::Ambit
