#include "game/characters/CloneCharacter.h"

#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/Scratch.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace Orvel {

void CloneCharacter::Reflect(es::Reflector<CloneCharacter>& r) {
    // The clone plays the character's clips; their shot, switch and steps belong to the character,
    // whose power sources shoot from the clones too.
    r.Message("KeyShootProjectile", &CloneCharacter::IgnoreEvent);
    r.Message("SwitchElement", &CloneCharacter::IgnoreEvent);
    r.Message("Footstep", &CloneCharacter::IgnoreEvent); // one figure's steps are heard
}

void CloneCharacter::Awake() {
    OvBehaviour::Awake();
    anim = GetComponent<es::Animator>();
    // Each renderer takes its own material now, as the clone is made: a colour change in play
    // then allocates nothing.
    es::Scratch<es::MeshRenderer*> renderers;
    GetComponentsInChildren(*renderers);
    for (auto* r : renderers)
        r->material();
}

void CloneCharacter::Follow() {
    es::Ref<PlayerCharacter> character = PLAYER->character;
    transform()->SetPositionAndRotation(character->transform()->position() + _offset,
                                        character->transform()->rotation());
}

void CloneCharacter::InitClone(es::Vec3 v) {
    _offset = v;
    transform()->position(PLAYER->character->transform()->position() + _offset);
    if (anim) anim->enabled(true);
}

void CloneCharacter::Update() {
    Follow();
}

void CloneCharacter::PlayAnimation(const std::string& triggerName) {
    if (anim) anim->SetTrigger(triggerName);
}

void CloneCharacter::PlayAnimation(const std::string& boolName, bool value) {
    if (anim) anim->SetBool(boolName, value);
}

void CloneCharacter::ChangeColor(es::Color c) {
    es::Scratch<es::MeshRenderer*> renderers;
    GetComponentsInChildren(*renderers);
    for (auto* r : renderers)
        r->material()->SetColor("_AlbedoColor", c);
}

} // namespace Orvel
