// A small game around the screens: the services root, the saved data (in memory), a Game that is
// not started (tests set its state), the four screens made from the real UI templates, the player
// with its tutorial overlay and a player character, and a level whose PowerOnMap offers a fire
// source (far from the character), water and thunder without a source, and nothing for rock.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PrefsStore.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameRegistration.h"
#include "game/characters/AggroSystem.h"
#include "game/characters/CharacterController.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/characters/Ragdoll.h"
#include "game/frame/Game.h"
#include "game/frame/Screen.h"
#include "game/levels/Map.h"
#include "game/menus/BtPower.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuLose.h"
#include "game/menus/MenuWin.h"
#include "game/powers/PowerManager.h"

#include <gtest/gtest.h>

#include "tests/game/common/GameTestState.h"
#include "tests/game/common/TestHero.h"

#include <memory>
#include <string>
#include <vector>

namespace menus_test {

using namespace Orvel;

inline const char* const SCENE = R"({"roots": [
  {"name": "Services", "components": [{"type": "OvManager"}]},
  {"name": "Data", "components": [{"type": "DataManager"}]},
  {"name": "Game", "components": [{"type": "Game", "enabled": false,
      "menuHome": {"ref": "Game/Canvas/HomeScreen"}, "menuGame": {"ref": "Game/Canvas/GameScreen"},
      "menuLose": {"ref": "Game/Canvas/LoseScreen"}, "menuWin": {"ref": "Game/Canvas/WinScreen"},
      "menuUpgrade": {"ref": "Game/Canvas/UpgradeScreen"}, "menuUpgradeBis": {"ref": "Game/Canvas/UpgradeScreen"},
      "trash": {"ref": "Game/Trash"}, "fxManager": {"ref": "Game/Fx"}}],
   "children": [
     {"name": "Trash"}, {"name": "Fx", "components": [{"type": "FxManager"}]},
     {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
       {"template": "UI/HomeScreen"}, {"template": "UI/GameScreen"}, {"template": "UI/LoseScreen"},
       {"template": "UI/WinScreen"}, {"template": "UI/UpgradeScreen"}]}]},
  {"name": "Player", "components": [{"type": "Player", "tutorial": {"ref": "Player/Tutorial"}}],
   "children": [{"name": "Tutorial", "active": false, "components": [{"type": "RectTransform"}],
                 "children": [{"name": "Hand", "components": [{"type": "Image", "enabled": false}]}]}]},
  {"name": "Level", "components": [{"type": "Map", "PowerOnMap": [
      {"powerType": "Fire", "source": {"ref": "Level/FireSource"}},
      {"powerType": "Water"}, {"powerType": "Thunder"}]}],
   "children": [{"name": "FireSource", "position": [100, 0, 100],
                 "components": [{"type": "PowerSourceClassic", "powerType": "Fire", "givenAmmos": 5,
                                 "pfProjectile": {"asset": "Powers/FireBall"}}]}]}
]})";

class MenusTest : public ::testing::Test {
protected:
    ~MenusTest() override { tw.reset(); }

    // Loads the scene at saved level `level` and makes the player's character.
    void Begin(int level = 1) {
        SetLevel(level);
        tw = std::make_unique<es::TestWorld>();
        RegisterGameTypes();
        tw->LoadSceneJson(SCENE);
        game = tw->world.FindObjectOfType<Game>(true);
        player = tw->world.FindObjectOfType<Player>(true);
        map = tw->world.FindObjectOfType<Map>(true);
        menuGame = game->menuGame.Get();
        game->map(map);
        MakeCharacter();
        tw->Step();
    }
    void SetLevel(int level) { es::Prefs::Get().SetInt("LEVEL1", level); }

    void MakeCharacter() { character = test::MakeTestHero(*tw, *player, "PlayerCharacter", "Switch"); }

    // The live element buttons under the container (not the ones waiting for the end of the frame).
    std::vector<BtPower*> Buttons() const {
        std::vector<BtPower*> out;
        for (auto& c : menuGame->ButtonPower->Children())
            if (!c->IsDestroying())
                if (auto* b = c->GetComponent<BtPower>()) out.push_back(b);
        return out;
    }
    int ContainerChildren() const { return menuGame->ButtonPower->ChildCount(); }
    // As the event system clicks: inside the frame guard.
    static void Click(es::ui::Button* b) {
        es::Guarded(b, "onClick", [&] { b->onClick.Invoke(); });
    }
    PowerManager* powers() const { return &*character->powerManager(); }
    APowerSource* fireSource() const { return map->PowerOnMap[0].source.Get(); }

    es::AudioEngine audio{es::AudioSettings{.headless = true}};
    Orvel::test::GameTestState state; // before the world: made first, restored after it is gone
    std::unique_ptr<es::TestWorld> tw;
    Game* game = nullptr;
    Player* player = nullptr;
    Map* map = nullptr;
    MenuGame* menuGame = nullptr;
    PlayerCharacter* character = nullptr;
};

} // namespace menus_test
