#include "game/menus/BtPower.h"

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/menus/MenuGame.h"
#include "game/powers/APowerSource.h"
#include "game/powers/PowerManager.h"

namespace Orvel {

void BtPower::Reflect(es::Reflector<BtPower>& r) {
    r.Field("btPowerType", &BtPower::btPowerType);
    r.Field("iElement", &BtPower::iElement).Required();
    r.Field("iAmmos", &BtPower::iAmmos).Required();
    r.Field("locker", &BtPower::locker).Required();
    r.Field("tapAgain", &BtPower::tapAgain);
}

void BtPower::Awake() {
    OvBehaviour::Awake();
    _animator = GetComponent<es::Animator>();
    // Empty until the element is armed.
    if (iAmmos) iAmmos->fillAmount(0);
    ShowTapAgain(false);
    ShowIcon();
}

void BtPower::ShowIcon() {
    // An image without a sprite draws as a plain square: a button the level gives no element keeps
    // its bare face (and its lock) instead.
    if (iElement) iElement->enabled(iElement->sprite != nullptr);
}

bool BtPower::AsksForTap() const {
    return tapAgain && tapAgain->activeSelf();
}

void BtPower::ShowTapAgain(bool on) {
    if (!tapAgain) return;
    es::Transform* t = tapAgain->transform();
    es::DOTween::Kill(t);
    t->localScale(es::Vec3(1));
    tapAgain->SetActive(on);
    if (on) es::DOScale(t, PULSE_SCALE, PULSE_TIME).SetLoops(-1, es::LoopType::Yoyo).SetTarget(t);
}

void BtPower::Update() {
    if (!_source) return;
    PlayerCharacter* pc = PLAYER ? PLAYER->character.Get() : nullptr;
    PowerManager* pm = pc ? pc->powerManager().Get() : nullptr;
    if (!pm) return;
    const PowerManager::StoredPower* held = nullptr;
    for (const auto& stored : pm->storedPowers())
        if (stored && stored->powerSource == _source) held = stored.get();
    if (held) {
        int given = _source->givenAmmos;
        bool endless = held->ammos == PowerManager::INFINITE_AMMO || given <= 0;
        float ratio = endless ? 1.0f : static_cast<float>(held->ammos) / static_cast<float>(given);
        // The gauge moves once per change, not restarted every frame of its move.
        if (ratio != _ammoTarget) ShowAmmo(ratio);
        _ammoTarget = ratio;
        if (!_armed) ShowTapAgain(false);
        _armed = true;
    } else if (_armed) {
        // Spent, or dropped by a jump: the element must be picked again.
        _armed = false;
        _ammoTarget = 0;
        ShowAmmo(0);
        ShowTapAgain(true);
    }
}

void BtPower::Init(PowerType powerType, const es::TexturePtr& image) {
    iElement->sprite = image;
    ShowIcon();
    Bind(powerType, nullptr, false);
}

void BtPower::Init(PowerType powerType, const es::TexturePtr& image, bool islock) {
    Init(powerType, image);
    locker->SetActive(islock);
}

void BtPower::Init(PowerType powerType, const es::TexturePtr& image, bool islock, APowerSource* power) {
    iElement->sprite = image;
    ShowIcon();
    locker->SetActive(islock);
    _source = power;
    Bind(powerType, power, true);
}

void BtPower::Bind(PowerType powerType, es::Ref<APowerSource> power, bool withPower) {
    btPowerType->onClick.AddListener(
        this, [this, powerType, power, withPower] { OnClick(powerType, power, withPower); });
}

void BtPower::OnClick(PowerType powerType, const es::Ref<APowerSource>& power, bool withPower) {
    Game& game = *GAME;
    auto& player = dynamic_cast<Player&>(*PLAYER);
    // The tutorial asked for this tap: its job is done.
    if (game.state() == Game::States::Playing) player.TutorialDone();
    player.character->LaunchAnimSwitch(powerType);
    if (!withPower) return;
    // The delayed call belongs to this button: it is dropped when the buttons are destroyed (level
    // end, finale start) or hidden with the screen before it runs.
    InvokeCallback(
        POWER_HANDOVER_DELAY,
        [power] {
            // The level may have been rebuilt meanwhile; a source that is gone is not handed over.
            if (!power) return;
            PLAYER->character->powerManager()->AddPowerSource(power.Get());
        },
        false);
}

void BtPower::ShowAmmo(float ratio) {
    ratio = es::Clamp01(ratio);
    es::ui::Image* gauge = &*iAmmos;
    if (ratio == gauge->fillAmount()) return;
    es::DOTween::Kill(gauge);
    es::Ref<es::ui::Image> target = gauge;
    es::Tween::To([target] { return target ? target->fillAmount() : 0.0f; },
                  [target](float v) {
                      if (target) target->fillAmount(v);
                  },
                  ratio, AMMO_TWEEN_TIME)
        .SetTarget(gauge);
}

} // namespace Orvel
