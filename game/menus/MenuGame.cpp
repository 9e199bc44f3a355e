#include "game/menus/MenuGame.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/characters/Player.h"
#include "game/characters/UiJoystick.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/levels/Map.h"
#include "game/menus/BtPower.h"
#include "game/menus/BtPowerEnd.h"
#include "game/menus/MenuPause.h"

#include <algorithm>

namespace Orvel {

void MenuGame::StructPowerButton::Reflect(es::Reflector<StructPowerButton>& r) {
    r.Field("Image", &StructPowerButton::Image);
    r.Field("powerType", &StructPowerButton::powerType);
    r.Field("unlockLevel", &StructPowerButton::unlockLevel);
    r.Field("unlockLevelAB", &StructPowerButton::unlockLevelAB);
}

void MenuGame::Reflect(es::Reflector<MenuGame>& r) {
    r.Field("bBack", &MenuGame::bBack);
    r.Field("bPause", &MenuGame::bPause);
    r.Field("menuPause", &MenuGame::menuPause);
    r.Field("uiJoystick", &MenuGame::uiJoystick);
    r.Field("tButtons", &MenuGame::tButtons);
    r.Field("ButtonPower", &MenuGame::ButtonPower);
    r.Field("prefabButtonPower", &MenuGame::prefabButtonPower);
    r.Field("prefabButtonPowerEnd", &MenuGame::prefabButtonPowerEnd);
    r.Field("allDataButPower", &MenuGame::allDataButPower);
}

void MenuGame::Awake() {
    AMenu::Awake();
    if (bBack)
        bBack->onClick.AddListener(this,
                                   [] { ShowInterstitialThen([] { GAME->state(Game::States::Home); }); });
    if (bPause) bPause->onClick.AddListener(this, [this] { PauseGame(); });
    if (menuPause) menuPause->Hide();
}

void MenuGame::PauseGame() {
    if (!menuPause || GAME->state() != Game::States::Playing || !gameObject()->activeInHierarchy()) return;
    menuPause->Display();
}

void MenuGame::Display() {
    AMenu::Display();
    InitButtonPower();
}

void MenuGame::Hide() {
    AMenu::Hide();
    DestroyButton();
}

bool MenuGame::checkLock(int unlockLevel) const {
    return DATAMANAGER->GetLevel() < unlockLevel;
}

void MenuGame::InitButtonPower() {
    // A screen laid out without an element row has no buttons to build.
    if (!ButtonPower) return;
    int count = BUTTON_COUNT;
    if (static_cast<int>(allDataButPower.size()) < BUTTON_COUNT) {
        // Bad content: build the buttons the table describes rather than read past its end.
        es::Log::Error(gameObject()->Path() + ": allDataButPower holds " +
                       std::to_string(allDataButPower.size()) + " entries, " + std::to_string(BUTTON_COUNT) +
                       " element buttons need one each");
        count = static_cast<int>(allDataButPower.size());
    }
    Map* map = GAME->map().Get();
    es::Transform* container = ButtonPower->transform();
    BtPower* first = nullptr;
    for (int i = 0; i < count; ++i) {
        const StructPowerButton& data = allDataButPower[i];
        bool locked = checkLock(data.unlockLevelAB);
        BtPower* button = es::Instantiate(prefabButtonPower.Get(), container);
        if (!first) first = button;
        if (!map) continue;
        auto entry = std::find_if(map->PowerOnMap.begin(), map->PowerOnMap.end(),
                                  [&](const PowerMap& p) { return p.powerType == data.powerType; });
        // A level that offers nothing for this element leaves the button as the template made it.
        if (entry == map->PowerOnMap.end()) continue;
        if (entry->source)
            button->Init(data.powerType, data.Image, locked, entry->source.Get());
        else
            button->Init(data.powerType, data.Image, locked);
    }

    // The player's state handler has just shown the tutorial (level 1): it points at the first
    // element button. The button made here, not ButtonPower's first child: buttons hidden earlier
    // in this frame are still there until the frame ends.
    es::GameObject* tutorial = PLAYER ? PLAYER->tutorial.Get() : nullptr;
    if (first && tutorial && tutorial->activeInHierarchy()) {
        tutorial->transform()->SetParent(first->transform(), false);
        tutorial->transform()->localPosition(es::Vec3(0));
    }
}

void MenuGame::InitButtonEnd(std::function<void(PowerType)> tryNext) {
    es::Transform* container = ButtonPower->transform();
    for (const StructPowerButton& data : allDataButPower) {
        BtPowerEnd* button = es::Instantiate(prefabButtonPowerEnd.Get(), container);
        PowerType type = data.powerType;
        button->InitButton(data.Image, [tryNext, type] { tryNext(type); });
    }
}

void MenuGame::DestroyButton() {
    es::GameObject* container = ButtonPower.Get();
    if (!container) return;
    if (es::GameObject* tutorial = PLAYER ? PLAYER->tutorial.Get() : nullptr) {
        // The overlay belongs to the player and outlives the buttons.
        if (tutorial->transform()->IsChildOf(container->transform()))
            tutorial->transform()->SetParent(transform(), false);
    }
    for (auto& child : container->Children())
        es::Destroy(child.get());
}

} // namespace Orvel
