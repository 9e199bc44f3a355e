#include "game/frame/Game.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/frame/ACam.h"
#include "game/frame/AMap.h"
#include "game/frame/AMenuHome.h"
#include "game/frame/APlayer.h"
#include "game/frame/DataManager.h"
#include "game/frame/PowerType.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/TypedRefCodec.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"

namespace Orvel {

void Game::Reflect(es::Reflector<Game>& r) {
    r.Field("menuHome", &Game::menuHome).Required();
    r.Field("menuGame", &Game::menuGame).Required();
    r.Field("menuLose", &Game::menuLose).Required();
    r.Field("menuWin", &Game::menuWin).Required();
    r.Field("menuUpgrade", &Game::menuUpgrade);
    r.Field("menuUpgradeBis", &Game::menuUpgradeBis);
    r.Field("trash", &Game::trash).Required();
    r.Field("fxManager", &Game::fxManager).Required();
}

void Game::state(States value) {
    if (value == _state) return;
    // A level ends once: only a level being played can be won or lost. A hero killed after the win
    // (a shot still in flight) or a win reached after a death changes nothing.
    if ((value == States::Win || value == States::Lose) && _state != States::Playing) return;
    _state = value;
    es::Guarded(this, "onStateChange", [&] { onStateChange.Invoke(value); });
    EnterState(value);
}

void Game::EnterState(States value) {
    switch (value) {
    case States::Home:
        HideAllMenus();
        menuHome.Base()->Display();
        Reset();
        Bonuses();
        break;
    case States::Playing:
        OVMANAGER->OnGameStarted(DATAMANAGER->GetLevel());
        HideAllMenus();
        menuGame.Base()->Display();
        break;
    case States::Lose:
        PauseAllSoundsLoop();
        OVMANAGER->soundManager->PlayEffect("Lose", 1, "", 0.03f);
        OVMANAGER->OnGameFinished(false, 0);
        HideAllMenus();
        InvokeCallback(
            1, [this] { menuLose.Base()->Display(); }, false);
        break;
    case States::Win:
        PauseAllSoundsLoop();
        OVMANAGER->soundManager->PlayEffect("Win", 1, "", 0.03f);
        RESOURCESMANAGER->mapLast(nullptr);
        OVMANAGER->OnGameFinished(true, 0);
        DATAMANAGER->NextLevel();
        HideAllMenus();
        menuWin.Base()->Display();
        break;
    default:
        break;
    }
}

void Game::Reset() {
    Game& game = *GAME;
    es::GameObject* trashObject = game.trash->gameObject();
    for (auto& child : trashObject->Children())
        es::Destroy(child.get());
    if (_map) es::Destroy(_map.Base()->gameObject());
    _map = nullptr;

    AMap* pfMap = RESOURCESMANAGER->GetMap().Base().Get();
    if (pfMap) {
        // The instance of a Map template is a Map.
        _map = TypedRef<Map, AMap>::Trusted(es::Instantiate(pfMap, gameObject()->transform()));
    } else {
        // Missing or broken content (its content error is logged where it was loaded): the home
        // screen still comes up, with no level to play.
        es::Log::Error("level " + std::to_string(DATAMANAGER->GetLevel()) +
                       " cannot be played: its level template is missing or failed to load");
    }
    PLAYER->Reset();
    CAM->Reset();
    fxManager->Reset();
}

void Game::PauseAllSoundsLoop() {
    auto& sound = *OVMANAGER->soundManager;
    for (PowerType type : LOOP_PAUSE_ORDER)
        sound.PauseEffect(
            FindElement(type)->loopSound); // every entry has a loop sound (checked at compile time)
}

void Game::HideAllMenus() {
    menuHome.Base()->Hide();
    menuGame.Base()->Hide();
    menuLose.Base()->Hide();
    menuWin.Base()->Hide();
    // The upgrade screens lie over the home screen; nothing else is played under them.
    if (menuUpgrade) menuUpgrade.Base()->Hide();
    if (menuUpgradeBis) menuUpgradeBis.Base()->Hide();
}

void Game::Bonuses() {
    if (DATAMANAGER->GetLevel() == 1)
        menuHome.Base()->BonusPanel()->Hide();
    else
        menuHome.Base()->BonusPanel()->Display();
}

void Game::Start() {
    _map = TypedRef<Map, AMap>::Adopt(GetComponentInChildren<AMap>(false));
    PLAYER->TakeSceneCharacter();
    GAME->state(States::Home);
}

} // namespace Orvel
