#include "game/menus/BtPower.h"

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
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
    r.Field("iElement", &BtPower::iElement);
    r.Field("iAmmos", &BtPower::iAmmos);
    r.Field("locker", &BtPower::locker);
}

void BtPower::Awake() {
    OvBehaviour::Awake();
    _animator = GetComponent<es::Animator>();
}

void BtPower::Init(PowerType powerType, const es::TexturePtr& image) {
    iElement->sprite = image;
    Bind(powerType, nullptr, false);
}

void BtPower::Init(PowerType powerType, const es::TexturePtr& image, bool islock) {
    Init(powerType, image);
    locker->SetActive(islock);
}

void BtPower::Init(PowerType powerType, const es::TexturePtr& image, bool islock, APowerSource* power) {
    iElement->sprite = image;
    locker->SetActive(islock);
    Bind(powerType, power, true);
}

void BtPower::Bind(PowerType powerType, es::Ref<APowerSource> power, bool withPower) {
    btPowerType->onClick.AddListener(
        this, [this, powerType, power, withPower] { OnClick(powerType, power, withPower); });
}

void BtPower::OnClick(PowerType powerType, const es::Ref<APowerSource>& power, bool withPower) {
    Game& game = *GAME;
    Player& player = *PLAYER;
    if (game.state() == Game::States::Playing && DATAMANAGER->GetLevel() == 1 && player.tutorial) {
        // The tutorial level: the overlay's second hint, shown over the in-game screen.
        es::GameObject* tutorial = &*player.tutorial;
        tutorial->transform()->SetParent(game.menuGame->transform(), false);
        tutorial->transform()->localPosition(es::Vec3(0));
        tutorial->SetActive(true);
        if (auto* anim = tutorial->GetComponentInChildren<es::Animator>()) anim->SetTrigger("TutoSwitch2");
        if (auto* image = tutorial->GetComponentInChildren<es::ui::Image>()) image->enabled(true);
    }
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
