// ExcludeBonus: on a level's root, beside its Map, the keys of the bonuses that level neither
// offers nor activates (an active one still counts its persistence down when the level ends).
#pragma once

#include "game/frame/OvBehaviour.h"

#include <string>
#include <vector>

namespace Orvel {

class ExcludeBonus : public OvBehaviour {
public:
    std::vector<std::string> bonuses; // keys of the excluded bonuses

    bool Excludes(const std::string& key) const;

    static void Reflect(es::Reflector<ExcludeBonus>& r);
};

} // namespace Orvel
