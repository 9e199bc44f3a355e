/*
 * Keeps one playable figure and its clones for the level, and sits between the joystick, the game
 * state and that figure. Reset swaps in a new character at the map's spawn point, and CreateClone
 * adds to the list that the character's animations and colours are passed on to. Awake subscribes
 * to the state changes and the joystick, so GAME and its menuGame must exist by then.
 */
#include "game/characters/Player.h"

#include "game/characters/ACharacterController.h"
#include "game/characters/CloneCharacter.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/frame/ResourcesManager.h"
#include "game/levels/Map.h"
#include "game/menus/MenuGame.h"

#include "engine/anim/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace Orvel {

void Player::Reflect(es::Reflector<Player>& r) {
    r.Field("tutorial", &Player::tutorial);
    r.Field("prefabClone", &Player::prefabClone);
    r.Field("upgradePower", &Player::upgradePower);
}

void Player::Awake() {
    OvBehaviour::Awake();
    GAME->onStateChange.AddListener(this, [this](Game::States state) {
        // Only over a level being played: never under the end screens, never into the next level.
        if (state != Game::States::Playing) {
            tutorial->SetActive(false);
            return;
        }
        // Touching the joystick only hides the tutorial and leaves _tutorialDone false, so a
        // replay of level 1 shows it again until TutorialDone is called.
        if (DATAMANAGER->GetLevel() != 1 || _tutorialDone) return;
        tutorial->SetActive(true);
        if (auto* anim = tutorial->GetComponentInChildren<es::Animator>()) anim->SetTrigger("TutoSwitch");
        if (auto* image = tutorial->GetComponentInChildren<es::ui::Image>()) image->enabled(false);
    });
    GAME->menuGame->uiJoystick->onMove().AddListener(
        this, [this](es::Vec2 value, UiJoystick::e_Action action) { OnJoystick(value, action); });
}

void Player::TutorialDone() {
    _tutorialDone = true;
    if (tutorial) tutorial->SetActive(false);
}

void Player::OnJoystick(es::Vec2 value, UiJoystick::e_Action action) {
    switch (action) {
    case UiJoystick::e_Action::BEGAN:
        if (GAME->state() == Game::States::Playing && tutorial) tutorial->SetActive(false);
        break;
    case UiJoystick::e_Action::EXECUTING:
        // Without a map Reset creates no character, and the report is then dropped.
        if (character) character->controller()->JoystickUpdate(value);
        break;
    case UiJoystick::e_Action::ENDED:
        if (character) character->controller()->JoystickStop();
        break;
    }
}

void Player::Reset() {
    if (character) es::Destroy(character->gameObject());
    for (auto& clone : allClone)
        if (clone) es::Destroy(clone->gameObject());
    // Emptied before the new character exists: its Awake colours the clones in this list and must
    // not meet those of the last level.
    allClone.clear();

    es::Ref<Map> map = GAME->map();
    if (!map) return; // no level to play (reported by the game): no hero either
    es::Vec3 spawn = map->GetSpawnPoint();
    character = es::Instantiate(&*RESOURCESMANAGER->pfPlayerCharacter, spawn, es::Q::identity, transform());
}

void Player::TakeSceneCharacter() {
    character = GetComponentInChildren<PlayerCharacter>(false);
}

void Player::CreateClone(es::Vec3 offset) {
    es::GameObject* go = es::Instantiate(&*prefabClone, transform());
    es::Ref<CloneCharacter> clone = go->GetComponent<CloneCharacter>();
    clone->InitClone(offset);
    allClone.push_back(clone);
}

} // namespace Orvel
