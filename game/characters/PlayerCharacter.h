// PlayerCharacter: the figure the player steers, a Character with an element. Every frame of play
// it selects the first power source of its element within reach for its power manager and fires
// the stored power whose source is closest. Switching element takes two steps: a power button sets
// the element and starts the "Switch" animation; the animation's key frame (SwitchElement) applies
// it: sound, body colour on "_AlbedoColor", which of the map's power sources are enabled, element
// effect. A hit flashes the body white-hot in any element and shakes the camera. Its death loses
// the level.
#pragma once

#include "game/characters/Character.h"

#include "engine/core/Math.h"

#include <array>

namespace es {
class Collider;
}

namespace Orvel {

class EffectSwitch;

class PlayerCharacter : public Character {
public:
    // Most colliders one detection query reports.
    static constexpr int MAX_HITS = 10;

    float powerDetectionRange = 5; // radius of the detection sphere, world units
    PowerType currentPower = PowerType::None;
    es::Ref<EffectSwitch> effectSwitch; // found at creation

    // Off while the figure jumps between steps and during the finale: no detection, no firing.
    bool enablePowerInteraction() const { return _enablePowerInteraction; }
    void enablePowerInteraction(bool on) { _enablePowerInteraction = on; }

    void Awake() override;
    void Update() override;

    using Character::UsePower;
    APowerSource* UsePower(PowerType type) override;
    void Die() override;
    void PlayAnimation(const std::string& triggerName) override;
    void PlayAnimation(const std::string& boolName, bool value) override;

    // A power button picked `type`: starts the "Switch" animation (clones too) and takes the
    // element at once; nothing while every element is unlocked.
    void LaunchAnimSwitch(PowerType type);
    // Applies currentPower to the figure and the level; the "Switch" animation's key event.
    void SwitchElement();
    // The all-elements bonus on (All, with the switch animation on this figure only) or off (None).
    void UnlockAllElement(bool b);
    // While the all-elements bonus holds, the element the character falls back to once its stored
    // powers are gone: All again (the element buttons are hidden, so None would leave it powerless
    // for the rest of the level); None otherwise.
    PowerType FallbackPower() const { return _allElementUnlocked ? PowerType::All : PowerType::None; }
    // Body colour ("_AlbedoColor") of every visible renderer, and of every clone.
    void ChangeColor(es::Color c);

    // The body colour: the element's own, black for All, white for None.
    static es::Color ElementColor(PowerType type);

    // The body colour ("_AlbedoColor") at the peak of a hit flash: beyond white, so the lit body
    // reads as white whatever its element. Camera shake of a hit: amplitude gain and seconds.
    static constexpr es::Color HIT_FLASH{3.0f, 3.0f, 3.0f, 1.0f};
    static constexpr float HIT_SHAKE = 1.5f;
    static constexpr float HIT_SHAKE_TIME = 0.2f;
    static constexpr float HIT_FLASH_TIME = 0.25f; // seconds of the flash, there and back

    static void Reflect(es::Reflector<PlayerCharacter>& r);

protected:
    void ShowHit() override;

private:
    void CheckForPowersType();

    std::array<es::Collider*, MAX_HITS> _hits{};
    std::vector<APowerSource*> _found; // reused every frame
    bool _enablePowerInteraction = true;
    bool _allElementUnlocked = false; // the all-elements bonus is on
};

} // namespace Orvel
