// Haptic pulses in three strengths. Each strength + key is one channel with the same minimum
// interval rule as sounds (game seconds); nothing happens while the vibration setting is off.
// The desktop has no haptics the game can reach, so each accepted pulse is kept in Pulses() (the
// newest MAX_PULSES), and the manager says so in the log when it wakes. The channels of key "" and
// the room for the pulses are there from the start: a pulse allocates nothing.
#pragma once

#include "game/frame/OvBehaviour.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Orvel::Ambit {

class VibrationManager : public OvBehaviour {
public:
    enum class Strength { Light, Medium, Heavy };
    struct Pulse {
        Strength strength;
        std::string key;
        double time; // game seconds
    };
    static constexpr size_t MAX_PULSES = 1000;

    void LightImpact(float delta = 0.03f, const std::string& key = "") {
        Impact(Strength::Light, delta, key);
    }
    void MediumImpact(float delta = 0.03f, const std::string& key = "") {
        Impact(Strength::Medium, delta, key);
    }
    void HeavyImpact(float delta = 0.03f, const std::string& key = "") {
        Impact(Strength::Heavy, delta, key);
    }

    const std::vector<Pulse>& Pulses() const { return _pulses; }

    void Awake() override;

    static void Reflect(es::Reflector<VibrationManager>& r);

private:
    void Impact(Strength strength, float delta, const std::string& key);

    static std::string Channel(Strength strength, const std::string& key) {
        return std::to_string(static_cast<int>(strength)) + '\x1f' + key;
    }

    std::unordered_map<std::string, double> _lastTime; // per channel
    std::vector<Pulse> _pulses;
};

} // namespace Orvel::Ambit
