/*
 * Holds the run's switch values in one array, filled from the fixed table and then changed by
 * overrides. The enum's number indexes both, so the table must list its entries in the enum's
 * order.
 */
#include "game/frame/FeatureSwitches.h"

#include "engine/core/Log.h"

namespace Orvel {
namespace {
std::array<bool, size_t(FeatureSwitch::COUNT)> MakeFixed() {
    std::array<bool, size_t(FeatureSwitch::COUNT)> values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = FEATURE_SWITCHES[i].fixed;
    return values;
}
// Built on first use, so a switch can be read before any override has been set.
std::array<bool, size_t(FeatureSwitch::COUNT)>& Values() {
    static std::array<bool, size_t(FeatureSwitch::COUNT)> values = MakeFixed();
    return values;
}
} // namespace

bool FindFeatureSwitch(std::string_view name, FeatureSwitch& out) {
    for (size_t i = 0; i < FEATURE_SWITCHES.size(); ++i)
        if (name == FEATURE_SWITCHES[i].name) {
            // Written only on a match; otherwise the caller's variable is left as it was.
            out = FeatureSwitch(i);
            return true;
        }
    return false;
}

bool FeatureSwitchOn(FeatureSwitch s) {
    return Values()[size_t(s)];
}

void SetFeatureOverrides(const std::vector<std::pair<std::string, bool>>& overrides) {
    // Drops the overrides of an earlier call. A name listed twice ends with its last value.
    Values() = MakeFixed();
    for (const auto& [name, on] : overrides) {
        FeatureSwitch s;
        if (!FindFeatureSwitch(name, s)) {
            es::Log::Warning("feature switch " + name + " does not exist; ignored");
            continue;
        }
        Values()[size_t(s)] = on;
        es::Log::Info("feature switch " + name + (on ? " on" : " off") + " for this run");
    }
}

} // namespace Orvel
