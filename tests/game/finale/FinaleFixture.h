// A small level with a finale around the real screens: the services root, saved data in memory, a
// Game that is not started (tests set its state), the four screens from the real UI templates, the
// camera rig, the player with a hero made in code (no gravity, so it stays where the jumps put it),
// and a level of one step whose last enemy stands for the fight (ClearStep ends it). Below the level the
// finale: a platform, three spots, a throwing spot and three cameras; along +z from the throwing spot three
// numbered end walls, all from the real finale templates.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameRegistration.h"
#include "game/characters/AggroSystem.h"
#include "game/characters/CharacterController.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/characters/Ragdoll.h"
#include "game/finale/EndManager.h"
#include "game/finale/EndProjectile.h"
#include "game/finale/Wall_End.h"
#include "game/frame/FeatureSwitches.h"
#include "game/frame/Game.h"
#include "game/levels/Map.h"
#include "game/menus/BtPowerEnd.h"
#include "game/menus/MenuGame.h"
#include "game/menus/PowerUiSpot.h"
#include "game/powers/PowerManager.h"

#include <gtest/gtest.h>

#include "tests/game/common/GameTestState.h"
#include "tests/game/common/TestHero.h"

#include <memory>
#include <string>
#include <vector>

namespace finale_test {

using namespace Orvel;

// The level's finale, or nothing for a level without one.
inline std::string LevelJson(bool withFinale) {
    std::string finale = R"(,
    {"name": "Finale", "components": [{"type": "EndManager",
        "endVCam": {"ref": "Level/Finale/Cam1"}, "endVCam2": {"ref": "Level/Finale/Cam2"},
        "endVCam3": {"ref": "Level/Finale/Cam3"}, "spots": {"ref": "Level/Finale/Spots"},
        "prefPowerSpot": {"asset": "Finale/PowerSpot"}, "endSpot": {"ref": "Level/Finale/EndSpot"},
        "prefProjectile": {"asset": "Finale/EndProjectile"},
        "fxs": [{"type": "Fire", "fx": {"asset": "Finale/HopFire"}}, {"type": "Water", "fx": {"asset": "Finale/HopWater"}},
                {"type": "Rock", "fx": {"asset": "Finale/HopRock"}}], "Time": 9}],
     "children": [
       {"name": "Platform", "position": [0, 0, 10], "rotation": [0, 30, 0]},
       {"name": "Spots", "children": [
         {"template": "Finale/Spot", "name": "Spot0", "position": [0, 0, 13]},
         {"template": "Finale/Spot", "name": "Spot1", "position": [0, 0, 16], "rotation": [0, 90, 0]},
         {"template": "Finale/Spot", "name": "Spot2", "position": [0, 0, 19]}]},
       {"name": "EndSpot", "position": [0, 0, 22]},
       {"name": "Cam1", "components": [{"type": "VirtualCamera", "priority": 20}]},
       {"name": "Cam2", "components": [{"type": "VirtualCamera", "priority": 20, "enabled": false}]},
       {"name": "Cam3", "components": [{"type": "VirtualCamera", "priority": 20, "enabled": false}]},
       {"name": "Walls", "components": [{"type": "WallEndManager",
           "_gradient": [{"time": 0, "color": [0, 0, 0, 1]}, {"time": 1, "color": [1, 1, 1, 1]}]}],
        "children": [
         {"template": "Finale/WallEnd", "name": "Wall1", "position": [0, 0, 30], "components": [{"type": "Wall_End", "ID": 1}]},
         {"template": "Finale/WallEnd", "name": "Wall2", "position": [0, 0, 34], "components": [{"type": "Wall_End", "ID": 2}]},
         {"template": "Finale/WallEnd", "name": "Wall3", "position": [0, 0, 38], "components": [{"type": "Wall_End", "ID": 3}]}]}]})";
    return R"({"name": "Level", "components": [{"type": "Map"}], "children": [
    {"name": "Steps", "components": [{"type": "StepSystem", "delayBetweenSteps": 0.5}], "children": [
      {"name": "Step0", "components": [{"type": "Step"}], "children": [{"name": "Landing"}, {"name": "LastEnemy"}]}]})" +
           (withFinale ? finale : "") + "]}";
}

inline std::string SceneJson(bool withFinale) {
    return R"({"roots": [
  {"name": "Services", "components": [{"type": "OvManager"}]},
  {"name": "Data", "components": [{"type": "DataManager"}]},
  {"name": "Resources", "components": [{"type": "ResourcesManager", "numberNewMaps": 1}]},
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
   "children": [{"name": "Tutorial", "active": false, "components": [{"type": "RectTransform"}]}]},
  {"name": "Cam", "components": [{"type": "Cam", "ovCamera": {"ref": "Cam/Camera"}}], "children": [
    {"name": "Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
    {"name": "VCam", "components": [{"type": "VirtualCamera"}, {"type": "NoisePerlin", "amplitudeGain": 0}]}]},
  )" + LevelJson(withFinale) +
           "\n]}";
}

class FinaleTest : public ::testing::Test {
protected:
    ~FinaleTest() override { tw.reset(); }

    // Loads the level at saved level 12 with the finale switch as given and makes the hero.
    void Begin(bool switchOn, bool withFinale = true) {
        SetFeatureOverrides({{"AbEnd2", switchOn}});
        es::Prefs::Get().SetInt("LEVEL1", 12);
        tw = std::make_unique<es::TestWorld>();
        RegisterGameTypes();
        tw->LoadSceneJson(SceneJson(withFinale));
        game = tw->world.FindObjectOfType<Game>(true);
        player = tw->world.FindObjectOfType<Player>(true);
        map = tw->world.FindObjectOfType<Map>(true);
        end = tw->world.FindObjectOfType<EndManager>(true);
        game->map(map);
        MakeHero();
        tw->Step();
    }

    void MakeHero() { hero = test::MakeTestHero(*tw, *player, "Hero", "Attack"); }

    // Starts play and clears the level's only step, as the death of its last enemy does (the body goes
    // to the trash); the steps end after their delay (0.5 s).
    void PlayAndClear() {
        game->state(Game::States::Playing);
        tw->Step();
        map->transform()->Find("Steps/Step0/LastEnemy")->SetParent(game->trash.Get());
    }
    // Then runs until the hero has been taken over (2 s, 0.5 s jump, 0.1 s).
    void PlayToSpots() {
        PlayAndClear();
        tw->StepSeconds(0.5f + 2.0f + 0.5f + 0.1f + 0.1f);
        ASSERT_TRUE(end->Hopping());
    }

    // The live finale buttons, in their order under the container.
    std::vector<BtPowerEnd*> Buttons() const {
        std::vector<BtPowerEnd*> out;
        for (auto& c : game->menuGame->ButtonPower->Children())
            if (!c->IsDestroying())
                if (auto* b = c->GetComponent<BtPowerEnd>()) out.push_back(b);
        return out;
    }
    // Presses the finale button of `type` as the event system does: inside the frame guard.
    void Press(PowerType type) {
        const auto& table = game->menuGame->allDataButPower;
        auto buttons = Buttons();
        for (size_t i = 0; i < table.size() && i < buttons.size(); ++i)
            if (table[i].powerType == type) {
                es::ui::Button* b = buttons[i]->button.Get();
                es::Guarded(b, "onClick", [&] { b->onClick.Invoke(); });
                return;
            }
        ADD_FAILURE() << "no finale button for " << PowerTypeName(type);
    }
    // An element that spot `index` does not show.
    PowerType WrongFor(int index) const {
        return end->SpotElement(index) == PowerType::Fire ? PowerType::Water : PowerType::Fire;
    }
    es::Transform* Spot(int i) const { return end->spots->transform()->GetChild(i); }
    es::Transform* Wall(int id) const {
        return map->transform()->Find("Finale/Walls/Wall" + std::to_string(id));
    }
    int BrokenWalls() const {
        int n = 0;
        for (int id = 1; id <= 3; ++id)
            n += Wall(id)->GetComponent<Wall_End>()->Broken() ? 1 : 0;
        return n;
    }
    int Effects() const { return game->fxManager->transform()->childCount(); }

    es::AudioEngine audio{es::AudioSettings{.headless = true}};
    Orvel::test::GameTestState state; // before the world: made first, restored after it is gone
    std::unique_ptr<es::TestWorld> tw;
    Game* game = nullptr;
    Player* player = nullptr;
    Map* map = nullptr;
    EndManager* end = nullptr;
    PlayerCharacter* hero = nullptr;
};

} // namespace finale_test
