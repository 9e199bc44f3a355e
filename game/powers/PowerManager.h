// PowerManager: the powers one character holds. It keeps the power sources currently selected for
// the character by proximity and the stored powers (a source with its ammunition left and its
// cooldown); it stores selected sources, lets the character use a stored power when the cooldown and
// the ammunition allow, charges the ammunition, drops powers that run empty and clears them all
// between the steps of a level. Every character (the player's and each enemy) carries one beside
// its Character.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/frame/OvBehaviour.h"
#include "game/frame/PowerType.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvel {

class APowerSource;
class Character;

class PowerManager : public OvBehaviour {
public:
    // Ammunition of a power that is never used up.
    static constexpr int32_t INFINITE_AMMO = -1;

    // A source held by the character; shared by reference, so a holder sees the live values.
    struct StoredPower {
        StoredPower(APowerSource* source, int32_t ammos, float fireCooldown)
            : powerSource(source), ammos(ammos), fireCooldown(fireCooldown) {}
        es::Ref<APowerSource> powerSource;
        int32_t ammos;      // uses left; INFINITE_AMMO for unlimited
        float fireCooldown; // seconds before the next use; usable at 0 or below
    };
    using StoredPowerPtr = std::shared_ptr<StoredPower>;

    // The stored powers, in the order they were added.
    std::vector<StoredPowerPtr>& storedPowers() { return _storedPowers; }
    const std::vector<StoredPowerPtr>& storedPowers() const { return _storedPowers; }
    void storedPowers(std::vector<StoredPowerPtr> powers) { _storedPowers = std::move(powers); }

    // The sources selected now, in selection order.
    const std::vector<es::Ref<APowerSource>>& SelectedPowerSources() const { return _selectedPowerSources; }

    void Awake() override;
    // Counts the cooldowns down, then stores every selected source that is not stored (every state).
    void Update() override;

    // ---- queries
    // The first stored power of `source`, or none.
    StoredPowerPtr GetStoredPower(const APowerSource* source) const;
    // The first stored power whose source is of `type`, or none.
    StoredPowerPtr GetFirstStoredPowerType(PowerType type) const;
    // The stored powers whose source is of `type`, in stored order.
    std::vector<StoredPowerPtr> GetStoredPowersType(PowerType type) const;
    // The power of `request` whose source is closest to `pos`; on equal distances the later one.
    StoredPowerPtr GetClosestStoredPower(const std::vector<StoredPowerPtr>& request, es::Vec3 pos) const;

    // ---- commands
    // Makes `p` the selection: sources leaving it are deselected, new ones selected.
    void SelectPowers(const std::vector<APowerSource*>& p);
    // Stores `p` with its full ammunition and sends it the reload notice, unless it is stored already.
    void ReloadPowerSource(APowerSource* p);
    // Stores `p` with its full ammunition, without a notice, unless it is stored already.
    void AddPowerSource(APowerSource* p);
    // Uses the stored power of that element closest to this character; the source tried, or none.
    APowerSource* UsePowerOfType(PowerType type);
    // Uses the stored power of `p` when its cooldown has run out and it has ammunition left.
    void UsePowerSource(APowerSource* p);
    // Charges one unit; a power brought to 0 or below is dropped with the empty notice.
    void ConsumeAmmo(const StoredPowerPtr& sp);
    // Drops every stored power (each with its empty notice) and turns the player's character to None.
    void ClearPowers();

    static void Reflect(es::Reflector<PowerManager>& r);

private:
    void ReloadPowers(const std::vector<es::Ref<APowerSource>>& list);
    void UsePowerSources(const std::vector<APowerSource*>& list);
    void _UsePowerSource(APowerSource* p);
    void UpdateCooldowns();
    // Drops the stored powers whose source has been destroyed.
    void DropLostPowers();
    // Sets the player's character to its fallback element (None; All while the all-elements bonus
    // holds) and applies it (whichever character ran empty).
    void PlayerToNoElement();

    std::vector<StoredPowerPtr> _storedPowers;
    std::vector<es::Ref<APowerSource>> _selectedPowerSources;
    es::Ref<Character> _myCharacter;
};

} // namespace Orvel
