// The fixed feature switches of the game: variants chosen when the game is built (the bonuses of
// the second design, upgraded powers, the finale ...). Each has its fixed value here; a tester may
// override any of them for one run (the program's --feature NAME=on|off), through GameSetup.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvel {

enum class FeatureSwitch : int {
    AbNewBonuses,
    AbBonusesAllMap,
    AbUpgradedPowers,
    AbUpgradeSteps,
    AbPowerButton,
    AbNewFX,
    AbEnd2,
    AbEnd,
    COUNT
};

struct FeatureSwitchInfo {
    const char* name; // as the switch is called on Game ("AbEnd2")
    bool fixed;       // its value when nobody overrides it
};

inline constexpr std::array<FeatureSwitchInfo, size_t(FeatureSwitch::COUNT)> FEATURE_SWITCHES = {{
    {"AbNewBonuses", true},
    {"AbBonusesAllMap", true},
    {"AbUpgradedPowers", true},
    {"AbUpgradeSteps", false},
    {"AbPowerButton", false},
    {"AbNewFX", false},
    {"AbEnd2", false},
    {"AbEnd", false},
}};

// The switch called `name` (exact spelling), or false when there is none.
bool FindFeatureSwitch(std::string_view name, FeatureSwitch& out);
// The value of the switch in this run: its override, else its fixed value.
bool FeatureSwitchOn(FeatureSwitch s);
// Every switch back to its fixed value, then each (name, value) applied in order. An unknown name
// is logged and skipped (the program rejects them before it gets here).
void SetFeatureOverrides(const std::vector<std::pair<std::string, bool>>& overrides);

} // namespace Orvel
