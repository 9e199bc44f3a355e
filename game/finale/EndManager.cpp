/*
 * Plays the finale: the hero jumps to a platform, hops along a row of spots as the player presses
 * the element each one asks for, and ends with a jump and a thrown projectile. End starts it,
 * TakeOver strips the figure and sets up row and buttons, and each button press comes in through
 * TryNext. Landing callbacks start the next step. A wrong press or the last landing leads to
 * EndProj, which runs once. _character is empty until the platform is reached, and
 * currentIndexSpot moves on at each take-off.
 */
#include "game/finale/EndManager.h"

#include "engine/anim/Animator.h"
#include "engine/camrig/VirtualCamera.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "game/characters/ACharacterController.h"
#include "game/characters/AggroSystem.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/characters/Ragdoll.h"
#include "game/finale/EndProjectile.h"
#include "game/frame/FxManager.h"
#include "game/frame/Game.h"
#include "game/menus/MenuGame.h"
#include "game/menus/PowerUiSpot.h"
#include "game/powers/PowerManager.h"

namespace Orvel {

void EndManager::StructFX::Reflect(es::Reflector<StructFX>& r) {
    r.Field("type", &StructFX::type);
    r.Field("fx", &StructFX::fx);
}

void EndManager::Reflect(es::Reflector<EndManager>& r) {
    r.Field("endVCam", &EndManager::endVCam).Required();
    r.Field("endVCam2", &EndManager::endVCam2).Required();
    r.Field("endVCam3", &EndManager::endVCam3).Required();
    r.Field("speed", &EndManager::speed);
    r.Field("spots", &EndManager::spots).Required();
    r.Field("prefPowerSpot", &EndManager::prefPowerSpot).Required();
    r.Field("currentIndexSpot", &EndManager::currentIndexSpot);
    r.Field("endSpot", &EndManager::endSpot).Required();
    r.Field("prefProjectile", &EndManager::prefProjectile).Required();
    r.Field("fxs", &EndManager::fxs);
    r.Field("Time", &EndManager::Time).Range(0.01f, 3600);
}

void EndManager::Awake() {
    OvBehaviour::Awake();
    instance = this;
}

void EndManager::OnEnable() {
    if (_enabledOnce) return;
    // Set before SetActive below, so that a later activation does not turn the object off again.
    _enabledOnce = true;
    if (endVCam) endVCam->enabled(false);
    // Without the finale the level ends with its last step: the row, the walls and the cameras stay out
    // of play.
    if (!GAME->AbEnd2()) gameObject()->SetActive(false);
}

es::Transform* EndManager::Spot(int index) const {
    es::Transform* row = spots->transform();
    return index >= 0 && index < row->childCount() ? row->GetChild(index) : nullptr;
}

int EndManager::SpotCount() const {
    return spots ? spots->transform()->childCount() : 0;
}

PowerType EndManager::SpotElement(int index) const {
    es::Transform* spot = Spot(index);
    // A spot that has been hopped to is inactive, so it reads as None and cannot match an element
    // again.
    if (!spot || !spot->gameObject()->activeInHierarchy() || spot->gameObject()->IsDestroying())
        return PowerType::None;
    auto* marker = spot->GetComponentInChildren<PowerUiSpot>(true);
    return marker ? marker->type : PowerType::None;
}

es::Transform* EndManager::Hero() const {
    return _character->transform();
}

void EndManager::End() {
    PlayerCharacter* pc = PLAYER->character.Get();
    pc->powerManager()->ClearPowers();
    pc->ChangeColor(es::Color::White());
    // Switched off before the jump and left off: TakeOver destroys the power manager, which
    // PlayerCharacter::Update would use with interaction on.
    pc->enablePowerInteraction(false);
    es::Ref<EndManager> self(this);
    es::Ref<PlayerCharacter> hero(pc);
    es::Transform* platform = transform()->GetChild(0);
    es::DOJump(pc->controller()->transform(), platform->position(), PLATFORM_JUMP_POWER, 1,
               PLATFORM_JUMP_TIME)
        .SetEase(es::Ease::Linear)
        .SetDelay(PLATFORM_DELAY)
        .OnComplete([self, hero] {
            // The level can be left while the hero is in the air; either reference may then be
            // empty.
            if (!self || !hero) return;
            self->_character = hero->gameObject();
            self->InvokeCallback(
                TAKE_OVER_DELAY, [self] { self->TakeOver(); }, false);
        });
}

void EndManager::TakeOver() {
    if (!_character) return;
    DestroyUslessComponent();
    // Only the platform's yaw is taken, so a tilted platform does not tilt the hero.
    float yaw = transform()->GetChild(0)->eulerAngles().y;
    Hero()->rotation(es::Q::Euler(0, yaw, 0));
    InitPlayer();
    InitSpot();
    MenuGame* menu = GAME->menuGame.Get();
    menu->DestroyButton();
    menu->InitButtonEnd([](PowerType type) {
        // instance is read at the press, not captured, so a press reaches the manager that woke
        // last.
        if (instance) instance->TryNext(type);
    });
    _hopping = true;
}

void EndManager::DestroyUslessComponent() {
    // The PlayerCharacter itself stays, because LauncProj still takes the animator from it.
    auto* pc = _character->GetComponent<PlayerCharacter>();
    if (!pc) return;
    if (auto controller = pc->controller()) controller->enabled(false);
    if (pc->ragdoll) es::Destroy(pc->ragdoll.Get());
    if (auto pm = pc->powerManager()) es::Destroy(pm.Get());
    if (auto aggro = pc->aggroSystem()) es::Destroy(aggro.Get());
}

void EndManager::InitPlayer() {
    endVCam->follow = Hero();
    endVCam->lookAt = Hero();
    endVCam->enabled(true);
}

void EndManager::InitSpot() {
    const auto& table = GAME->menuGame->allDataButPower;
    const int n = SpotCount();
    for (int i = 0; i < n; ++i) {
        es::Transform* spot = Spot(i);
        PowerUiSpot* marker = es::Instantiate(prefPowerSpot.Get(), spot);
        // Thunder is never asked for: the row is played with fire, water and rock.
        auto drawn = static_cast<PowerType>(es::Random::Range(0, 3));
        es::TexturePtr icon;
        PowerType element = PowerType::None;
        for (const auto& entry : table)
            if (entry.powerType == drawn) {
                icon = entry.Image;
                element = drawn;
                break;
            }
        if (element == PowerType::None && !table.empty()) icon = table.front().Image;
        marker->Init(icon, element);
        es::Transform* t = marker->transform();
        t->position(t->position() + es::V3::up * MARKER_RAISE);
    }
    // The other spots keep their size until the hero lands on the one before.
    if (n > 0) StartSpotTimer(0);
}

void EndManager::StartSpotTimer(int index) {
    es::Transform* spot = Spot(index);
    const int n = SpotCount();
    if (!spot || n == 0) return;
    // The fewer spots left, the shorter the shrink. With Time 10 and five spots, the first takes
    // 10 / 5 * 5 = 10 seconds, the second 10 / 5 * 4 = 8 and the last 2. The check above keeps n
    // from being a zero divisor.
    es::DOScale(spot, 0.0f, Time / static_cast<float>(n) * static_cast<float>(n - currentIndexSpot));
}

void EndManager::TryNext(PowerType type) {
    if (_throwing || !_character) return;
    const int k = currentIndexSpot;
    const int n = SpotCount();
    // k equals n while the hero is on the way to the last spot, so a press during that hop also
    // ends the row.
    if (k >= n || SpotElement(k) != type) {
        EndProj();
        return;
    }
    es::Transform* hero = Hero();
    // A hop still in the air stops where it is; its landing (effect, next timer) never comes.
    es::DOTween::Kill(hero);
    // The killed turn may have stopped halfway, so the hero first snaps to the yaw of the spot it
    // was heading for.
    if (k > 0) hero->rotation(es::Q::Euler(0, Spot(k - 1)->eulerAngles().y, 0));
    // Counted at take-off, so a quick second press already aims at the next spot. With three
    // spots, the third matching press sets it to 3, and that landing starts EndProj.
    currentIndexSpot = k + 1;
    es::Transform* spot = Spot(k);
    es::Ref<EndManager> self(this);
    es::DOJump(hero, spot->position(), HOP_POWER, 1, HOP_TIME)
        .SetEase(es::Ease::Linear)
        .OnComplete([self, type] {
            if (!self || self->_throwing) return;
            self->FX(type);
            if (self->currentIndexSpot == self->SpotCount())
                self->EndProj();
            else
                self->StartSpotTimer(self->currentIndexSpot);
        });
    es::DORotateQuaternion(hero, spot->rotation(), HOP_TURN_TIME);
    // Hidden but not destroyed: the next hop still reads its yaw.
    spot->gameObject()->SetActive(false);
}

void EndManager::FX(PowerType t) {
    for (const StructFX& entry : fxs)
        if (entry.type == t && entry.fx)
            // Loose effects go to the effects manager, which clears them on the way home.
            GAME->fxManager->PlayFx(entry.fx.Get(), Hero()->position(), es::Q::identity, 0, 0);
}

void EndManager::DestroySpot() {
    for (auto& child : spots->Children())
        es::Destroy(child.get());
}

void EndManager::EndProj() {
    // EndProj can be reached from a press and from a landing; this flag lets the first one through
    // and makes TryNext ignore later presses.
    if (_throwing) return;
    _throwing = true;
    _hopping = false;
    GAME->menuGame->DestroyButton();
    DestroySpot();
    es::Transform* hero = Hero();
    // A hop still in the air gives way to the last jump.
    es::DOTween::Kill(hero);
    es::Ref<EndManager> self(this);
    es::DOJump(hero, endSpot->position(), END_JUMP_POWER, 1, END_JUMP_TIME)
        .SetEase(es::Ease::Linear)
        .OnComplete([self] {
            if (!self || !self->_character) return;
            es::Vec3 at = self->Hero()->position() + es::V3::up * PROJECTILE_RAISE;
            // Parked with the spent objects: a level left before the win takes it along.
            EndProjectile* proj =
                es::Instantiate(self->prefProjectile.Get(), at, es::Q::identity, GAME->trash.Get());
            self->currentProj = proj->gameObject();
            self->LauncProj();
        });
    es::DORotateQuaternion(hero, endSpot->rotation(), END_JUMP_TIME);
    // The cameras hand over in turn: the first follows the hops, the second this jump, the third
    // the flying projectile.
    endVCam->enabled(false);
    endVCam2->follow = hero;
    endVCam2->lookAt = hero;
    endVCam2->enabled(true);
}

void EndManager::LauncProj() {
    if (auto* pc = _character->GetComponent<PlayerCharacter>(); pc && pc->animator)
        pc->animator->SetTrigger("Attack");
    else if (auto* animator = _character->GetComponent<es::Animator>())
        animator->SetTrigger("Attack");
    // The projectile already hangs above the hero; the delay gives the attack animation time to
    // begin before it flies.
    InvokeCallback(
        THROW_DELAY,
        [this] {
            // It can be gone by now if the level was left during the delay.
            if (!currentProj) return;
            currentProj->GetComponent<EndProjectile>()->Launch();
            endVCam2->enabled(false);
            endVCam3->follow = currentProj->transform();
            endVCam3->lookAt = nullptr;
            endVCam3->enabled(true);
        },
        false);
}

} // namespace Orvel
