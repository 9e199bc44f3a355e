/*
 * Runs the steered figure's element: detection and firing each frame, and a switch that is chosen
 * first and shown later. Update looks for a matching power source, hands it to the power manager,
 * then asks that manager which stored power to fire. currentPower ties the parts together: the
 * button or bonus sets it, detection reads it, and SwitchElement later turns it into colour,
 * sources and effects. Animations and colours are also passed to the clones in PLAYER's list.
 */
#include "game/characters/PlayerCharacter.h"

#include "game/characters/CloneCharacter.h"
#include "game/characters/Player.h"
#include "game/frame/Game.h"
#include "game/levels/Cam.h"
#include "game/levels/Map.h"
#include "game/powers/EffectSwitch.h"
#include "game/powers/PowerManager.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Scratch.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace Orvel {

namespace {
const char* const ALBEDO = "_AlbedoColor";

void PlaySwitchSound(const char* name, float volume) {
    OvBehaviour::OVMANAGER->soundManager->PlayEffect(name, volume, es::Random::Range(0.8f, 1.2f), "", 0.03f);
}
} // namespace

void PlayerCharacter::Reflect(es::Reflector<PlayerCharacter>& r) {
    r.Field("powerDetectionRange", &PlayerCharacter::powerDetectionRange);
    r.Message("SwitchElement", &PlayerCharacter::SwitchElement);
}

es::Color PlayerCharacter::ElementColor(PowerType type) {
    if (type == PowerType::All) return es::Color::Black();
    const ElementInfo* element = FindElement(type);
    return element ? element->color : es::Color::White();
}

void PlayerCharacter::Awake() {
    Character::Awake();
    // One slot is enough, since CheckForPowersType stops at its first match; reserving it here
    // avoids an allocation during play.
    _found.reserve(1);
    effectSwitch = GetComponentInChildren<EffectSwitch>();
    currentPower = PowerType::None;
    ChangeColor(es::Color::White());
}

void PlayerCharacter::Update() {
    Character::Update();
    // Character::Update has already run here, so this check stops detection and firing but not the
    // base class's work.
    if (GAME->state() != Game::States::Playing || !_enablePowerInteraction) return;
    CheckForPowersType();
    es::Ref<PowerManager> pm = powerManager();
    auto closest = pm->GetClosestStoredPower(pm->storedPowers(), transform()->position());
    pm->UsePowerSource(closest ? closest->powerSource.Get() : nullptr);
}

void PlayerCharacter::CheckForPowersType() {
    _found.clear();
    static const es::LayerMask POWER = es::LayerMask::GetMask({"Power"});
    const int count =
        es::Physics::OverlapSphereNonAlloc(transform()->position(), powerDetectionRange, _hits.data(),
                                           MAX_HITS, POWER, es::QueryTriggerInteraction::Collide);
    for (int i = 0; i < count; ++i) {
        auto* source = _hits[i]->GetComponentInParent<APowerSource>();
        if (!source || std::find(_found.begin(), _found.end(), source) != _found.end()) continue;
        // The first match in the query's order wins, not the nearest one. With currentPower All, a
        // source of any element matches.
        if (source->powerType == currentPower || currentPower == PowerType::All) {
            _found.push_back(source);
            break;
        }
    }
    // Called with an empty list too, so the manager is also told when nothing matching is in
    // reach.
    powerManager()->SelectPowers(_found);
}

APowerSource* PlayerCharacter::UsePower(PowerType type) {
    return Character::UsePower(type);
}

void PlayerCharacter::Die() {
    Character::Die();
    GAME->state(Game::States::Lose);
}

void PlayerCharacter::PlayAnimation(const std::string& triggerName) {
    Character::PlayAnimation(triggerName);
    for (auto& clone : PLAYER->allClone)
        if (clone) clone->PlayAnimation(triggerName);
}

void PlayerCharacter::PlayAnimation(const std::string& boolName, bool value) {
    Character::PlayAnimation(boolName, value);
    for (auto& clone : PLAYER->allClone)
        if (clone) clone->PlayAnimation(boolName, value);
}

void PlayerCharacter::LaunchAnimSwitch(PowerType type) {
    if (currentPower == PowerType::All) return;
    PlayAnimation("Switch");
    // Set now, not at the key frame: the next detection already matches the new element, while the
    // colour waits for SwitchElement.
    currentPower = type;
}

void PlayerCharacter::UnlockAllElement(bool b) {
    _allElementUnlocked = b;
    if (b) {
        // Triggered on the animator directly, because PlayAnimation would pass it on to the
        // clones.
        if (animator) animator->SetTrigger("Switch");
        currentPower = PowerType::All;
    } else {
        currentPower = PowerType::None;
    }
}

void PlayerCharacter::ChangeColor(es::Color c) {
    {
        // Handed back before the clones borrow it for their own renderers.
        es::Scratch<es::MeshRenderer*> renderers;
        VisibleRenderers(*renderers);
        for (auto* r : renderers)
            r->material()->SetColor(ALBEDO, c);
    }
    for (auto& clone : PLAYER->allClone)
        if (clone) clone->ChangeColor(c);
}

void PlayerCharacter::ShowHit() {
    es::Scratch<es::MeshRenderer*> renderers;
    VisibleRenderers(*renderers);
    for (auto* r : renderers) {
        // The resting colour is the body colour at the start of the flash.
        es::Color rest = r->material()->GetColor(ALBEDO);
        es::DOTween::Kill(r, true);
        // The flash ease with 2 runs to HIT_FLASH and back within one tween: a channel at 0.4
        // climbs to 3 and returns in 0.25 seconds.
        es::Tween::To([r, rest] { return r->material()->GetColor(ALBEDO, rest); },
                      [r](es::Color v) { r->material()->SetColor(ALBEDO, v); }, HIT_FLASH, HIT_FLASH_TIME)
            .SetTarget(r)
            .SetEase(es::Ease::Flash, 2.0f)
            .OnComplete([r, rest] { r->material()->SetColor(ALBEDO, rest); });
    }
    if (CAM) CAM->ShakeVCam(HIT_SHAKE, HIT_SHAKE_TIME);
}

void PlayerCharacter::SwitchElement() {
    // If the key frame arrives after play has ended, nothing is applied, though currentPower keeps
    // the chosen element.
    if (GAME->state() != Game::States::Playing) return;
    PlaySwitchSound("SmashFloor", 0.5f);
    es::Ref<Map> map = GAME->map();
    if (currentPower == PowerType::All) {
        ChangeColor(ElementColor(PowerType::All));
        map->EnablePowerSourcesOfType(PowerType::All);
        // The single effects are switched on in this order first; the shared call at the end then
        // asks for the effect of All.
        for (PowerType t : ALL_ELEMENTS_FX_ORDER)
            effectSwitch->EnableFx(t);
    } else if (const ElementInfo* element = FindElement(currentPower)) {
        PlaySwitchSound(element->switchSound, 1.0f);
    } else {
        // None, or a type without a table entry, ends here: the body turns white while the map's
        // sources and the effects stay as they were.
        ChangeColor(es::Color::White());
        return;
    }
    if (currentPower != PowerType::All) ChangeColor(ElementColor(currentPower));
    map->EnablePowerSourcesOfType(currentPower);
    effectSwitch->EnableFx(currentPower);
}

} // namespace Orvel
