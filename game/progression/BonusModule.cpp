/*
 * Turns the bonus templates into live objects at Awake, then works on the persistence each one
 * carries: UnlockBonus sets it, the getters read it, and state changes count it down or act on it.
 * Countdown and unlocking walk `bonuses`, while activation and the getters walk
 * `_nonExcludedBonuses`. Reset has to run again when the map changes, since the exclusions come
 * from that map.
 */
#include "game/progression/BonusModule.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "game/frame/SingletonHandler.h"
#include "game/levels/Map.h"
#include "game/progression/Bonus.h"
#include "game/progression/ExcludeBonus.h"

namespace Orvel {

void BonusModule::Reflect(es::Reflector<BonusModule>& r) {
    r.Field("bonuses", &BonusModule::bonuses);
    r.Field("NewBonuses", &BonusModule::NewBonuses);
}

void BonusModule::Awake() {
    Module::Awake();
    SingletonHandler::Add(this);
    SetupBonuses();
    // Owned by the module: the listener goes when the module does.
    GAME->onStateChange.AddListener(this, [this](Game::States state) { UpdateBonusesOnState(state); });
    if (GAME->AbNewBonuses()) bonuses = NewBonuses;
}

void BonusModule::SetupBonuses() {
    es::Transform* parent = GAME->transform();
    for (auto& entry : bonuses) {
        if (!entry) continue;
        // The entry is overwritten with its copy below, so later persistence changes reach the
        // live object under the game, not the template.
        Bonus* instance = es::Instantiate(entry.Get(), parent);
        // A key never saved reads as 0, and then the copy keeps the persistence it came with.
        if (GetBonus(instance->key) == FULLY_UNLOCK) instance->persistence(FULLY_UNLOCK);
        entry = instance;
    }
    _nonExcludedBonuses = bonuses;
}

int32_t BonusModule::GetBonus(const std::string& key) const {
    return GetInt(BONUS + key, 0);
}

void BonusModule::SetBonus(const std::string& key, int32_t persistence) {
    SetInt(BONUS + key, persistence);
}

bool BonusModule::IsBonusActive(const std::string& key) const {
    for (auto& b : _nonExcludedBonuses)
        if (b && b->key == key) return b->persistence() != 0;
    return false;
}

// FULLY_UNLOCK is -1, so testing for nonzero counts permanent bonuses as active along with those
// that have levels left.
std::vector<Bonus*> BonusModule::GetActiveBonuses() const {
    std::vector<Bonus*> out;
    for (auto& b : _nonExcludedBonuses)
        if (b && b->persistence() != 0) out.push_back(b.Get());
    return out;
}

std::vector<Bonus*> BonusModule::GetInactiveBonuses() const {
    std::vector<Bonus*> out;
    for (auto& b : _nonExcludedBonuses)
        if (b && b->persistence() == 0) out.push_back(b.Get());
    return out;
}

// With no map or no ExcludeBonus the whole list is allowed, empty entries included, which is why
// the readers check each entry.
void BonusModule::Reset() {
    Map* map = GAME->map().Get();
    ExcludeBonus* exclude = map ? map->GetComponent<ExcludeBonus>() : nullptr;
    if (!exclude) {
        _nonExcludedBonuses = bonuses;
        return;
    }
    _nonExcludedBonuses.clear();
    for (auto& b : bonuses)
        if (b && !exclude->Excludes(b->key)) _nonExcludedBonuses.push_back(b);
}

void BonusModule::UnlockBonus(const std::string& key, int32_t persistence) {
    if (persistence == FULLY_UNLOCK) SetBonus(key, persistence);
    for (auto& b : bonuses)
        if (b && b->key == key) {
            b->persistence(persistence);
            return;
        }
}

void BonusModule::UpdateBonusesOnState(Game::States state) {
    switch (state) {
    case Game::States::Lose:
    case Game::States::Win:
        // Starting at 1 keeps permanent and inactive bonuses out of the countdown: 2 becomes 1, 1
        // becomes 0 (off from the next Playing), while 0 and -1 stay.
        for (auto& b : bonuses)
            if (b && b->persistence() >= 1) b->persistence(b->persistence() - 1);
        break;
    case Game::States::Playing:
        // Each kind on its own: one that fails (a missing template) does not keep the others off.
        for (auto& b : bonuses)
            if (Bonus* bonus = b.Get()) es::Guarded(bonus, "Deactivate", [bonus] { bonus->Deactivate(); });
        // By index: a kind's activation does not change the list, but must not break the walk if it did.
        for (size_t i = 0; i < _nonExcludedBonuses.size(); ++i)
            if (Bonus* bonus = _nonExcludedBonuses[i].Get(); bonus && bonus->persistence() != 0)
                es::Guarded(bonus, "Activate", [bonus] { bonus->Activate(); });
        break;
    default:
        break;
    }
}

} // namespace Orvel
