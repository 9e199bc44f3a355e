// BonusModule: keeps the game's bonuses, their remaining lifetime and the exclusions of the level
// being played, and switches bonuses on and off with the game state. It registers with the
// SingletonHandler and is fetched with SingletonHandler::Get<BonusModule>().
//
// Two lists: `bonuses` (the classic list; each entry is instantiated under the game at creation
// and takes a saved FULLY_UNLOCK) and `NewBonuses`, which replaces it for good when the game's
// AbNewBonuses switch is on (used as they are, nothing loaded). `_nonExcludedBonuses` is `bonuses`
// without those the current level excludes (ExcludeBonus beside its Map), recomputed by Reset
// whenever the offer is built.
//
// On every state change, before the state's own entry actions: a Win or a Lose takes one finished
// level off every bonus with persistence >= 1; Playing deactivates every bonus, then activates the
// active, non-excluded ones in list order. Only FULLY_UNLOCK is saved ("BONUS" + key); a bonus got
// for a video lasts in memory only.
#pragma once

#include "game/frame/Game.h"
#include "game/frame/Module.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvel {

class Bonus;

class BonusModule : public Module {
public:
    static constexpr int32_t FULLY_UNLOCK = -1;
    static constexpr const char* BONUS = "BONUS";

    std::vector<es::Ref<Bonus>> bonuses;
    std::vector<es::Ref<Bonus>> NewBonuses;

    void Awake() override;

    // The first allowed bonus with that key has a persistence other than 0; false for a key not allowed.
    bool IsBonusActive(const std::string& key) const;
    std::vector<Bonus*> GetActiveBonuses() const;
    std::vector<Bonus*> GetInactiveBonuses() const;
    const std::vector<es::Ref<Bonus>>& nonExcludedBonuses() const { return _nonExcludedBonuses; }
    // Recomputes the allowed bonuses for the current level.
    void Reset();
    // With FULLY_UNLOCK the key is saved first; then the first bonus of `bonuses` with that key takes
    // `persistence`. An unknown key changes nothing.
    void UnlockBonus(const std::string& key, int32_t persistence);

    static void Reflect(es::Reflector<BonusModule>& r);

private:
    void UpdateBonusesOnState(Game::States state);
    void SetupBonuses();
    int32_t GetBonus(const std::string& key) const;
    void SetBonus(const std::string& key, int32_t persistence);

    std::vector<es::Ref<Bonus>> _nonExcludedBonuses;
};

} // namespace Orvel
