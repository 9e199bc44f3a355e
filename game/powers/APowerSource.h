// Powers: the things characters draw elements from. A power source sits on a scene object (a source
// the element buttons hand out, a boulder lying in the level, the power an enemy carries) and holds
// its element, the projectile it fires, the ammunition a character gets from it, and the look that
// tells the player whether it is in reach: enabled (effects playing, empty ground marker), selected
// (highlighted, filled marker) or disabled (effects stopped, marker hidden). The power manager of
// each character turns selected sources into stored powers and sends the notices below; the kinds
// (PowerSourceClassic, ...) fire, reload and run out in their own ways.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/frame/OvBehaviour.h"
#include "game/frame/PowerType.h"

#include <cstdint>

namespace es {
class Outline;
}

namespace Orvel {

class AProjectile;
class Character;
class PlaceHolder;

class APowerSource : public OvBehaviour {
public:
    using PowerType = Orvel::PowerType;

    // Element colours (RGBA 0..1), as the element table gives them.
    static constexpr es::Color FIRE_COLOR = ElementOf(PowerType::Fire).color;
    static constexpr es::Color ROCK_COLOR = ElementOf(PowerType::Rock).color;
    static constexpr es::Color WATER_COLOR = ElementOf(PowerType::Water).color;
    static constexpr es::Color LIGHTNING_COLOR = ElementOf(PowerType::Thunder).color;

    // The element's colour; opaque white for None, All and anything else.
    static es::Color GetPowerTypeColor(PowerType type);

    // Takes the place of pfProjectile for good at the first use while the player's upgraded-power
    // bonus is on; may be empty.
    es::Ref<AProjectile> upgradeProjectil;
    // The projectile template this source fires; its fireRate is the cooldown between two uses.
    es::Ref<AProjectile> pfProjectile;
    // Replaces pfProjectile at the first frame when the game's new-effects switch is on; may be empty.
    es::Ref<AProjectile> pfNewProjectile;
    PowerType powerType = PowerType::Fire;
    // Ammunition of a stored power taken from this source; PowerManager::INFINITE_AMMO (-1) for unlimited.
    int32_t givenAmmos = 0;
    // The character that last reloaded or used this source; never cleared.
    es::Ref<Character> user;

    ~APowerSource() override = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Entering and leaving a character's selection (the power manager).
    virtual void Select();
    virtual void Deselect();
    // Stored as a stored power of `user` (reload companions, charge sound and haptics).
    virtual void OnReload(Character* user);
    // The stored power ran out or was cleared.
    virtual void OnAmmoEmpty();
    // `user` uses the stored power, before its ammunition is charged.
    virtual void OnUse(Character* user);

    // The template to create for one shot: by the element's skill level when the source carries an
    // UpgradedProjectile, else pfProjectile. Empty when the upgrade list is empty.
    AProjectile* ChooseProjectile() const;

    static void Reflect(es::Reflector<APowerSource>& r);

protected:
    // The behaviour that owns this source's deferred work (delayed sounds, a jet's timer): the
    // source itself while its object is active, else its user. A source that an element button
    // hands over waits hidden in its level, and its work would otherwise be dropped unstarted.
    OvBehaviour* DeferredOwner();

    // The highlight of the source (first Outline on the object or its children, inactive included).
    es::Ref<es::Outline> _highlighter;
    // The ground marker; may be empty.
    es::Ref<PlaceHolder> _placeholder;

private:
    // Plays (or stops the emission of) every particle system on the object and its active children.
    void EnableFxs(bool enable);
};

} // namespace Orvel
