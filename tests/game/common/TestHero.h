// The player's character as most game tests need it: a gravity-free body with the controller, aggro
// system, power manager and ragdoll, and an animator with one idle state and the one trigger the test
// fires. It is made under the player, woken, and set as the player's character.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "game/characters/AggroSystem.h"
#include "game/characters/CharacterController.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/characters/Ragdoll.h"
#include "game/powers/PowerManager.h"

#include <memory>
#include <string>

namespace Orvel::test {

inline PlayerCharacter* MakeTestHero(es::TestWorld& tw, Player& player, const std::string& name,
                                     const std::string& trigger) {
    es::GameObject* root = tw.Create(name, player.transform());
    root->SetActive(false);
    auto* rb = root->AddComponent<es::Rigidbody>();
    rb->useGravity(false);
    root->AddComponent<es::CapsuleCollider>();
    root->AddComponent<CharacterController>();
    root->AddComponent<AggroSystem>();
    root->AddComponent<PowerManager>();
    root->AddComponent<Ragdoll>();
    auto* anim = root->AddComponent<es::Animator>();
    auto controller = std::make_shared<es::AnimatorController>();
    es::AnimatorController::Parameter parameter;
    parameter.name = trigger;
    parameter.type = es::AnimatorController::ParamType::Trigger;
    controller->parameters.push_back(parameter);
    es::AnimatorController::State idle;
    idle.name = "Idle";
    idle.clip = es::AnimationClip::FromJson(R"({"length": 1, "loop": true, "tracks": []})", "idle.anim.json");
    controller->states.push_back(idle);
    anim->controller = controller;
    auto* hero = root->AddComponent<PlayerCharacter>();
    root->SetActive(true);
    player.character = hero;
    return hero;
}

} // namespace Orvel::test
