#include "game/powers/PowerManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/Time.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/powers/APowerSource.h"
#include "game/powers/AProjectile.h"

#include <algorithm>

namespace Orvel {

void PowerManager::Awake() {
    OvBehaviour::Awake();
    _storedPowers.reserve(8); // a figure's powers at once: picking one up grows nothing
    _selectedPowerSources.clear();
    _storedPowers.clear();
    _myCharacter = GetComponent<Character>();
}

void PowerManager::Update() {
    DropLostPowers();
    UpdateCooldowns();
    // A selected source whose level has gone cannot be stored any more.
    std::erase_if(_selectedPowerSources, [](const es::Ref<APowerSource>& s) { return s == nullptr; });
    ReloadPowers(_selectedPowerSources);
}

void PowerManager::DropLostPowers() {
    // A source destroyed while stored (a boulder broken, a spent source removed) cannot be used or
    // told it ran empty: its power goes, as if spent, so the player's character falls back to no element.
    const size_t before = _storedPowers.size();
    std::erase_if(_storedPowers, [](const StoredPowerPtr& sp) { return sp->powerSource == nullptr; });
    const bool isPlayer =
        PLAYER && _myCharacter && _myCharacter.Get() == static_cast<Character*>(PLAYER->character.Get());
    if (_storedPowers.size() != before && _storedPowers.empty() && isPlayer) PlayerToNoElement();
}

void PowerManager::UpdateCooldowns() {
    for (auto& sp : _storedPowers)
        if (sp->fireCooldown > 0) sp->fireCooldown -= es::Time::deltaTime; // may end below 0
}

void PowerManager::ReloadPowers(const std::vector<es::Ref<APowerSource>>& list) {
    // By index: a reload notice may not change the selection, but it must not break the walk if it does.
    for (size_t i = 0; i < list.size(); ++i)
        if (APowerSource* p = list[i].Get()) ReloadPowerSource(p);
}

PowerManager::StoredPowerPtr PowerManager::GetStoredPower(const APowerSource* source) const {
    for (auto& sp : _storedPowers)
        if (sp->powerSource == source) return sp;
    return nullptr;
}

PowerManager::StoredPowerPtr PowerManager::GetFirstStoredPowerType(PowerType type) const {
    for (auto& sp : _storedPowers)
        if (sp->powerSource && sp->powerSource->powerType == type) return sp;
    return nullptr;
}

std::vector<PowerManager::StoredPowerPtr> PowerManager::GetStoredPowersType(PowerType type) const {
    std::vector<StoredPowerPtr> out;
    for (auto& sp : _storedPowers)
        if (sp->powerSource && sp->powerSource->powerType == type) out.push_back(sp);
    return out;
}

PowerManager::StoredPowerPtr PowerManager::GetClosestStoredPower(const std::vector<StoredPowerPtr>& request,
                                                                 es::Vec3 pos) const {
    // Powers whose source is gone are passed over (the owner drops them at its next step).
    StoredPowerPtr best;
    float bestDistance = 0;
    for (auto& sp : request) {
        if (!sp->powerSource) continue;
        float d = es::Distance(sp->powerSource->transform()->position(), pos);
        if (!best || d <= bestDistance) { // the later one wins a tie
            best = sp;
            bestDistance = d;
        }
    }
    return best;
}

void PowerManager::SelectPowers(const std::vector<APowerSource*>& p) {
    auto inP = [&p](const es::Ref<APowerSource>& s) {
        return std::find(p.begin(), p.end(), s.Get()) != p.end();
    };
    std::vector<es::Ref<APowerSource>> leaving;
    for (auto& s : _selectedPowerSources)
        if (!inP(s)) leaving.push_back(s);
    std::erase_if(_selectedPowerSources, [&](const es::Ref<APowerSource>& s) { return !inP(s); });
    for (auto& s : leaving)
        if (s) s->Deselect();

    for (APowerSource* s : p) {
        if (!s) continue;
        bool selected = std::any_of(_selectedPowerSources.begin(), _selectedPowerSources.end(),
                                    [s](const es::Ref<APowerSource>& r) { return r.Get() == s; });
        if (selected) continue;
        _selectedPowerSources.emplace_back(s);
        s->Select();
    }
}

void PowerManager::ReloadPowerSource(APowerSource* p) {
    if (GetStoredPower(p)) return;
    AddPowerSource(p);
    p->OnReload(_myCharacter.Get());
}

void PowerManager::AddPowerSource(APowerSource* p) {
    if (GetStoredPower(p)) return;
    // Ready at once; made in the block pool, as picking a power up happens in play.
    _storedPowers.push_back(
        std::allocate_shared<StoredPower>(es::PoolAllocator<StoredPower>(), p, p->givenAmmos, 0.0f));
}

APowerSource* PowerManager::UsePowerOfType(PowerType type) {
    es::Scratch<StoredPowerPtr> ofType;
    for (auto& sp : _storedPowers)
        if (sp->powerSource && sp->powerSource->powerType == type) ofType->push_back(sp);
    StoredPowerPtr closest = GetClosestStoredPower(*ofType, transform()->position());
    if (!closest) return nullptr;
    APowerSource* source = closest->powerSource.Get();
    UsePowerSource(source);
    return source;
}

void PowerManager::UsePowerSource(APowerSource* p) {
    if (!p) return;
    StoredPowerPtr sp = GetStoredPower(p);
    if (!sp) return;
    if (sp->fireCooldown > 0) return;
    if (sp->ammos <= 0 && sp->ammos != INFINITE_AMMO) return;
    _UsePowerSource(p);
    // On `sp` even when the use dropped it; the use may have switched the source's projectile.
    AProjectile* projectile = p->pfProjectile.Get();
    sp->fireCooldown = projectile ? projectile->fireRate : 0.0f;
}

void PowerManager::_UsePowerSource(APowerSource* p) {
    p->OnUse(_myCharacter.Get());
    StoredPowerPtr sp = GetStoredPower(p);
    if (sp && sp->ammos != INFINITE_AMMO) ConsumeAmmo(sp);
}

void PowerManager::UsePowerSources(const std::vector<APowerSource*>& list) {
    for (APowerSource* p : list)
        UsePowerSource(p);
}

void PowerManager::ConsumeAmmo(const StoredPowerPtr& sp) {
    StoredPowerPtr held = sp; // the caller's handle may be the list's own entry
    held->ammos -= 1;
    if (held->ammos > 0) return;
    if (APowerSource* source = held->powerSource.Get()) source->OnAmmoEmpty();
    std::erase(_storedPowers, held);
    if (_storedPowers.empty()) PlayerToNoElement();
}

void PowerManager::ClearPowers() {
    es::Scratch<StoredPowerPtr> cleared;
    cleared->assign(_storedPowers.begin(), _storedPowers.end());
    for (auto& sp : cleared)
        if (APowerSource* source = sp->powerSource.Get()) source->OnAmmoEmpty();
    _storedPowers.clear();
    PlayerToNoElement();
}

void PowerManager::PlayerToNoElement() {
    es::Ref<PlayerCharacter> pc = PLAYER->character;
    pc->currentPower = pc->FallbackPower();
    pc->SwitchElement();
}

void PowerManager::Reflect(es::Reflector<PowerManager>&) {}

} // namespace Orvel
