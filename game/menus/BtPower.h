// One element button of the in-game interface: the element's icon, a lock overlay and an
// ammunition gauge. A click switches the player's character to the button's element and, where the
// level provides a power source for that element, hands it to the character's power manager 0.6 s
// later; the first click ends the tutorial. While the character holds that source's power the gauge shows the
// ammunition left; when the power is spent or dropped (a jump clears it), the button reads "TAP AGAIN" and
// pulses until the element is armed again.
#pragma once

#include "game/frame/OvBehaviour.h"
#include "game/frame/PowerType.h"

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace es {
class Animator;
class GameObject;
namespace ui {
class Button;
class Image;
} // namespace ui
} // namespace es

namespace Orvel {

class APowerSource;

class BtPower : public OvBehaviour {
public:
    // Game seconds between a click and the hand-over of the button's power source.
    static constexpr float POWER_HANDOVER_DELAY = 0.6f;
    // Seconds of the ammunition gauge's move to a new ratio.
    static constexpr float AMMO_TWEEN_TIME = 0.25f;
    // The "TAP AGAIN" pulse: scale at its peak and seconds each way.
    static constexpr float PULSE_SCALE = 1.15f;
    static constexpr float PULSE_TIME = 0.35f;

    es::Ref<es::ui::Button> btPowerType; // the clickable button
    es::Ref<es::ui::Image> iElement;     // the element's icon
    es::Ref<es::ui::Image> iAmmos;       // ammunition gauge (filled image, 0..1)
    es::Ref<es::GameObject> locker;      // lock overlay, shown while the element is locked
    es::Ref<es::GameObject> tapAgain;    // the "TAP AGAIN" label, pulsing while shown

    void Awake() override;
    void Update() override;

    // Shows `image` and binds the element click action. Each call adds one more action.
    void Init(PowerType powerType, const es::TexturePtr& image);
    // As above, and shows `locker` exactly when `islock`.
    void Init(PowerType powerType, const es::TexturePtr& image, bool islock);
    // As above; the click action also hands `power` to the player's power manager 0.6 s after the
    // click (dropped when this button goes first, or when the source is gone by then).
    void Init(PowerType powerType, const es::TexturePtr& image, bool islock, APowerSource* power);

    // Moves the gauge to `ratio` (clamped to 0..1) over 0.25 s; nothing when it already shows it.
    void ShowAmmo(float ratio);

    es::Animator* animator() const { return _animator.Get(); }
    // Whether the character holds this button's power now, and whether the button asks to be tapped.
    bool Armed() const { return _armed; }
    bool AsksForTap() const;

    static void Reflect(es::Reflector<BtPower>& r);

private:
    void Bind(PowerType powerType, es::Ref<APowerSource> power, bool withPower);
    void OnClick(PowerType powerType, const es::Ref<APowerSource>& power, bool withPower);

    void ShowTapAgain(bool on);
    void ShowIcon();

    es::Ref<es::Animator> _animator; // cached on creation
    es::Ref<APowerSource> _source;   // the level's source this button hands over
    bool _armed = false;
    float _ammoTarget = 0; // the ratio the gauge moves to
};

} // namespace Orvel
