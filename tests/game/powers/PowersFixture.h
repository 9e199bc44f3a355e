// A small world for the powers: the services root, a Game (kept from starting, so no level is
// built) with its trash, effects manager and in-game joystick (the player listens to it), the saved
// data in memory, and the player with its character.
// Sources and projectile templates are made per test.
#pragma once

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/Outline.h"
#include "engine/testing/TestWorld.h"
#include "game/GameRegistration.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/Game.h"
#include "game/powers/FireBall.h"
#include "game/powers/PowerManager.h"
#include "game/powers/PowerSourceClassic.h"

#include <gtest/gtest.h>

#include "tests/game/common/GameTestState.h"

#include <memory>
#include <string>
#include <vector>

namespace powers_test {

inline const char* SCENE = R"({"roots": [
  {"name": "Services", "components": [{"type": "OvManager"}]},
  {"name": "Game",
   "components": [{"type": "Game", "enabled": false, "trash": {"ref": "Game/Trash"}, "fxManager": {"ref": "Game/Fx"},
                   "menuGame": {"ref": "Game/InGame"}, "menuHome": {"ref": "Game/Home"},
                   "menuLose": {"ref": "Game/Lose"}, "menuWin": {"ref": "Game/Win"}}],
   "children": [{"name": "Trash"}, {"name": "Fx", "components": [{"type": "FxManager"}]},
     {"name": "Home", "components": [{"type": "MenuHome"}]}, {"name": "Lose", "components": [{"type": "MenuLose"}]},
     {"name": "Win", "components": [{"type": "MenuWin"}]},
     {"name": "InGame", "components": [{"type": "MenuGame", "uiJoystick": {"ref": "Game/InGame/Joystick"}}],
      "children": [{"name": "Joystick",
        "components": [{"type": "UiJoystick", "isStatic": false,
                        "iBg": {"ref": "Game/InGame/Joystick/Bg"}, "iPoint": {"ref": "Game/InGame/Joystick/Point"}}],
        "children": [{"name": "Bg", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                     {"name": "Point", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]},
  {"name": "Data", "components": [{"type": "DataManager"}]},
  {"name": "Player", "components": [{"type": "Player", "tutorial": {"ref": "Player/Tutorial"}}],
   "children": [{"name": "Tutorial", "active": false},
                {"name": "Hero", "tag": "Player", "layer": "Player",
                 "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                                {"type": "CharacterController"}, {"type": "AggroSystem"},
                                {"type": "PowerManager"}, {"type": "Ragdoll"}, {"type": "PlayerCharacter"}]}]}
]})";

class PowersWorld : public ::testing::Test {
protected:
    Orvel::test::GameTestState state; // before the world: made first, restored after it is gone
    es::TestWorld tw;
    Orvel::Game* game = nullptr;
    Orvel::Player* player = nullptr;
    Orvel::PlayerCharacter* hero = nullptr;
    Orvel::PowerManager* pm = nullptr;
    std::vector<std::shared_ptr<es::Template>> templates; // kept alive for the test

    void SetUp() override {
        Orvel::RegisterGameTypes();
        tw.LoadSceneJson(SCENE);
        game = tw.world.FindObjectOfType<Orvel::Game>(true);
        player = tw.world.FindObjectOfType<Orvel::Player>(true);
        hero = tw.world.FindObjectOfType<Orvel::PlayerCharacter>(true);
        ASSERT_TRUE(game && player && hero);
        pm = hero->GetComponent<Orvel::PowerManager>();
        ASSERT_TRUE(pm);
        player->character = hero; // what the game's first frame does
    }
    // No lifecycle call, notice or listener may have failed on the way.
    void TearDown() override {
        Orvel::test::ExpectNoFailedCalls();
        Orvel::OvBehaviour::ResetSlots();
    }

    std::shared_ptr<es::Template> MakeTemplate(const std::string& json) {
        auto t = es::Template::FromJson(json, "test.prefab.json");
        templates.push_back(t);
        return t;
    }

    // A fire ball template: a body kept kinematic until the launch and a trigger sphere, with the
    // shipped impact effects.
    Orvel::FireBall* MakeBallTemplate(float fireRate = 0.5f, float speed = 10) {
        auto t = MakeTemplate(R"({"name": "Ball", "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.3},
            {"type": "FireBall", "pfFxImpact": {"asset": "Fx/Impact"}, "pfFxExtinguish": {"asset": "Fx/Extinguish"},
             "fireRate": )" + std::to_string(fireRate) +
                              R"(, "fireBallSpeed": )" + std::to_string(speed) + R"(}]})");
        return t->Get<Orvel::FireBall>();
    }

    // A classic source with a highlight, firing `projectile`.
    Orvel::PowerSourceClassic* MakeSource(const std::string& name, Orvel::PowerType type, int ammos,
                                          es::Vec3 pos, Orvel::AProjectile* projectile) {
        es::GameObject* go = tw.Create(name);
        go->transform()->position(pos);
        go->AddComponent<es::Outline>();
        auto* s = go->AddComponent<Orvel::PowerSourceClassic>();
        s->powerType = type;
        s->givenAmmos = ammos;
        s->pfProjectile = projectile;
        return s;
    }
};

} // namespace powers_test
