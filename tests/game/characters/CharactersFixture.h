// A small game around the figures under test: the services root, a Game with its four screens, the
// trash and the in-game joystick, the saved data (in memory), the player, a level, and helpers that build a
// figure from its parts (root body, capsule, controller, aggro system, power manager, ragdoll,
// animator, and one limb with its own body and a mesh renderer).
#pragma once

#include "game/GameRegistration.h"
#include "game/characters/ACharacterController.h"
#include "game/characters/AggroSystem.h"
#include "game/characters/AnimationSound.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterController.h"
#include "game/characters/Enemy.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/characters/Ragdoll.h"
#include "game/characters/UiJoystick.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/frame/OvBehaviour.h"
#include "game/frame/Screen.h"
#include "game/levels/Map.h"
#include "game/powers/APowerSource.h"
#include "game/powers/AProjectile.h"
#include "game/powers/PowerManager.h"
#include "game/services/OvManager.h"
#include "game/services/VibrationManager.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"

#include "tests/game/characters/TestPowers.h"
#include "tests/game/common/FrameScene.h"

#include <gtest/gtest.h>

#include "tests/game/common/GameTestState.h"

#include <memory>
#include <string>

namespace chars_test {

using namespace Orvel;

// The figures' animator parameters, as the character templates define them, with a still idle.
inline es::AnimatorControllerPtr FigureController() {
    using P = es::AnimatorController::ParamType;
    auto c = std::make_shared<es::AnimatorController>();
    for (auto [name, type] : {std::pair{"Falling", P::Bool},
                              {"Stun", P::Bool},
                              {"Fly", P::Bool},
                              {"Switch", P::Trigger},
                              {"Cast", P::Trigger},
                              {"Shoot", P::Trigger},
                              {"SpeedX", P::Float},
                              {"SpeedY", P::Float}}) {
        es::AnimatorController::Parameter p;
        p.name = name;
        p.type = type;
        c->parameters.push_back(p);
    }
    es::AnimatorController::State idle;
    idle.name = "Idle";
    idle.clip = es::AnimationClip::FromJson(R"({"length": 1, "loop": true, "tracks": []})", "idle.anim.json");
    c->states.push_back(idle);
    return c;
}

inline const std::string FRAME_SCENE = test::FrameSceneJson();

class CharactersTest : public ::testing::Test {
protected:
    CharactersTest() {
        tw = std::make_unique<es::TestWorld>();
        RegisterGameTypes();
        chars_test::RegisterTestPowers();
        tw->LoadSceneJson(FRAME_SCENE);
        game = tw->world.FindObjectOfType<Game>(true);
        player = tw->world.FindObjectOfType<Player>(true);
        level = tw->world.Find("Level")->transform();
        game->map(level->GetComponent<Map>());
        controller = FigureController();
    }
    // No lifecycle call, notice or listener of the figures may have failed on the way.
    void TearDown() override { Orvel::test::ExpectNoFailedCalls(); }
    ~CharactersTest() override { tw.reset(); }

    void SetPlaying() { game->state(Game::States::Playing); }

    // A figure standing at `position` under the level. `configure` runs on the inactive root before
    // the figure wakes, to add or set what a test needs.
    template <class T, class F> T* MakeFigure(const std::string& name, es::Vec3 position, F&& configure) {
        es::GameObject* root = tw->Create(name, level);
        root->SetActive(false);
        root->transform()->position(position);
        auto* rb = root->AddComponent<es::Rigidbody>();
        rb->useGravity(false);
        rb->constraints(es::RigidbodyConstraints::FreezeRotation);
        root->AddComponent<es::CapsuleCollider>();
        root->AddComponent<CharacterController>();
        root->AddComponent<AggroSystem>();
        root->AddComponent<PowerManager>();
        root->AddComponent<Ragdoll>();
        auto* anim = root->AddComponent<es::Animator>();
        anim->controller = controller;
        // One limb: its own body and collider (the ragdoll) and the visible part.
        es::GameObject* body = tw->Create("Body", root->transform());
        body->transform()->localPosition({0, 1, 0});
        body->AddComponent<es::Rigidbody>();
        body->AddComponent<es::BoxCollider>();
        auto* mesh = body->AddComponent<es::MeshRenderer>();
        mesh->primitive = "Box";
        T* figure = root->AddComponent<T>();
        figure->matDead = std::make_shared<es::Material>("Lit");
        configure(*figure);
        root->SetActive(true);
        return figure;
    }
    template <class T> T* MakeFigure(const std::string& name, es::Vec3 position = {0, 0, 0}) {
        return MakeFigure<T>(name, position, [](T&) {});
    }

    es::Ref<Ambit::VibrationManager> vibration() const { return OvBehaviour::OVMANAGER->vibrationManager; }

    // Sound requests whose name starts with `prefix`: played ones and ones missing from the library.
    int SoundRequests(const std::string& prefix) const {
        int n = es::Log::Count("[SOUNDMANAGER] EFFECT NOT FOUND " + prefix);
        for (auto& r : audio.Record())
            if (r.clip.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    es::AudioEngine audio{es::AudioSettings{.headless = true}};
    Orvel::test::GameTestState state; // before the world: made first, restored after it is gone
    std::unique_ptr<es::TestWorld> tw;
    Game* game = nullptr;
    Player* player = nullptr;
    es::Transform* level = nullptr;
    es::AnimatorControllerPtr controller;
};

} // namespace chars_test
