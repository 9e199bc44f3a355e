/*
 * Answers whether a level's list contains a bonus key.
 */
#include "game/progression/ExcludeBonus.h"

#include "engine/content/Reflect.h"

#include <algorithm>

namespace Orvel {

void ExcludeBonus::Reflect(es::Reflector<ExcludeBonus>& r) {
    r.Field("bonuses", &ExcludeBonus::bonuses);
}

// The match is exact and case-sensitive, and an empty list excludes nothing.
bool ExcludeBonus::Excludes(const std::string& key) const {
    return std::find(bonuses.begin(), bonuses.end(), key) != bonuses.end();
}

} // namespace Orvel
