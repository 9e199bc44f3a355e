/*
 * Runs the look, template and notices of a power source. Awake finds the highlight and marker, and
 * enabling or disabling drives the particles and marker. Start and OnUse may each overwrite
 * pfProjectile, which ChooseProjectile then reads unless a skill-based list takes over. OnReload
 * and OnUse record the user, which DeferredOwner falls back on while the object is inactive.
 */
#include "game/powers/APowerSource.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Outline.h"
#include "game/characters/Character.h"
#include "game/characters/PlaceHolder.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/powers/AProjectile.h"
#include "game/powers/ReloadAnimation.h"
#include "game/powers/StoredPowerAnimation.h"
#include "game/powers/UpgradedProjectile.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationManager.h"

#include <vector>

namespace Orvel {

// The destructor is pure virtual to keep the class abstract, yet derived destructors still call
// it, so it needs this body.
APowerSource::~APowerSource() = default;

es::Color APowerSource::GetPowerTypeColor(PowerType type) {
    const ElementInfo* element = FindElement(type);
    return element ? element->color : es::Color::White();
}

void APowerSource::Awake() {
    OvBehaviour::Awake();
    _highlighter = GetComponentInChildren<es::Outline>(true);
    if (_highlighter) _highlighter->enabled(false);
    _placeholder = GetComponentInChildren<PlaceHolder>(true);
}

void APowerSource::Start() {
    // A source without a new template keeps its old one even with the switch on.
    if (GAME->AbNewFX() && pfNewProjectile) pfProjectile = pfNewProjectile;
}

void APowerSource::OnEnable() {
    EnableFxs(true);
    if (_placeholder) _placeholder->gameObject()->SetActive(true);
}

void APowerSource::OnDisable() {
    EnableFxs(false);
    // A source going away with its level leaves its marker as it is.
    if (_placeholder && !gameObject()->IsDestroying()) _placeholder->gameObject()->SetActive(false);
}

void APowerSource::Select() {
    _highlighter->enabled(true);
    if (_placeholder) _placeholder->OnSelect();
}

void APowerSource::Deselect() {
    _highlighter->enabled(false);
    if (_placeholder) _placeholder->OnDeselect();
}

void APowerSource::EnableFxs(bool enable) {
    std::vector<es::ParticleSystem*> systems;
    GetComponentsInChildren(systems, false);
    for (auto* ps : systems) {
        // Each system is reached on its own, so children are not walked twice.
        if (enable)
            ps->Play(false);
        else
            ps->Stop(false);
    }
}

void APowerSource::OnReload(Character* by) {
    user = by;
    if (auto* reload = GetComponent<ReloadAnimation>()) reload->OnReload(by);
    if (auto* stored = GetComponent<StoredPowerAnimation>()) stored->OnReload(by);

    // Elements without a charge sound (rock) reload in silence and without haptics.
    const ElementInfo* element = FindElement(powerType);
    // An element missing from the table gives null as well, so it is as silent as one without a
    // charge sound. The reload companions above have been told by then.
    const char* sound = element ? element->chargeSound : nullptr;
    if (!sound) return;
    OVMANAGER->soundManager->PlayEffect(sound, 0.5f, "", 0.03f);
    OVMANAGER->vibrationManager->HeavyImpact(0.03f, "");
}

void APowerSource::OnAmmoEmpty() {
    if (auto* stored = GetComponent<StoredPowerAnimation>()) stored->OnAmmoEmpty();
}

// Writing to pfProjectile itself makes the swap outlast the bonus. It has no effect on shots that
// ChooseProjectile takes from an UpgradedProjectile.
void APowerSource::OnUse(Character* by) {
    user = by;
    // The flag is the player's, whoever uses the source.
    if (upgradeProjectil && PLAYER->upgradePower) pfProjectile = upgradeProjectil;
}

OvBehaviour* APowerSource::DeferredOwner() {
    // With no user recorded yet the source itself is returned even while inactive, so callers get
    // an owner in every case.
    if (gameObject()->activeInHierarchy() || !user) return this;
    return user.Get();
}

AProjectile* APowerSource::ChooseProjectile() const {
    // Either switch is enough to go on to the skill-based choice; with both off the
    // UpgradedProjectile is ignored even if the source carries one.
    if (!GAME->AbUpgradedPowers() && !GAME->AbUpgradeSteps()) return pfProjectile.Get();
    auto* upgrades = GetComponent<UpgradedProjectile>();
    if (!upgrades) return pfProjectile.Get();
    int level = DATAMANAGER->GetSkillLevel(PowerTypeName(powerType));
    return upgrades->GetProjectile(level);
}

void APowerSource::Reflect(es::Reflector<APowerSource>& r) {
    r.Field("upgradeProjectil", &APowerSource::upgradeProjectil);
    // This is the one required reference: the other two templates are tested before they replace
    // it.
    r.Field("pfProjectile", &APowerSource::pfProjectile).Required();
    r.Field("pfNewProjectile", &APowerSource::pfNewProjectile);
    r.Field("powerType", &APowerSource::powerType);
    r.Field("givenAmmos", &APowerSource::givenAmmos);
}

} // namespace Orvel
