// The real game, headless, for the bonus tests: the main scene with its home screen, bonus module
// and levels, an empty in-memory save and a fixed seed (see tests/e2e/GameFixture.h).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/ui/Button.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/frame/SingletonHandler.h"
#include "game/levels/Map.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuHome.h"
#include "game/progression/BMReward.h"
#include "game/progression/Bonus.h"
#include "game/progression/BonusButton.h"
#include "game/progression/BonusModule.h"
#include "game/services/AdsManager.h"
#include "game/services/OvManager.h"
#include "tests/e2e/GameFixture.h"

#include <string>
#include <vector>

namespace progression_test {

using namespace Orvel;
using States = Game::States;

class ProgressionTest : public e2e::GameFixture {
protected:
    void Begin(int level) {
        startLevel = level;
        Start();
        home = &*game()->menuHome;
        offer = dynamic_cast<BMReward*>(home->bonusMenu.Get());
        module = SingletonHandler::Get<BonusModule>();
    }
    Bonus* Find(const std::string& key) const {
        for (auto& b : module->bonuses)
            if (b && b->key == key) return b.Get();
        return nullptr;
    }
    std::vector<std::string> OfferedKeys() const {
        std::vector<std::string> keys;
        for (auto& b : offer->bonusBtn())
            if (b && !b->gameObject()->IsDestroying()) keys.push_back(b->data()->key);
        return keys;
    }
    bool PlayShown() const { return home->bPlay->gameObject()->activeInHierarchy(); }
    bool OfferShown() const { return offer->gameObject()->activeInHierarchy(); }
    PlayerCharacter* character() const { return OvBehaviour::PLAYER->character.Get(); }
    Ambit::AdsManager& ads() const { return *OvBehaviour::OVMANAGER->adsManager; }
    // Plays a level to its end by setting the states, as the map and the screens would.
    void Finish(States end) {
        game()->state(States::Playing);
        Step();
        game()->state(end);
        Step();
        game()->state(States::Home);
        Step(2);
    }

    MenuHome* home = nullptr;
    BMReward* offer = nullptr;
    BonusModule* module = nullptr;
};

} // namespace progression_test
