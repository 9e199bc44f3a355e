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

void CloneCharacter::Reflect(es::Reflector<CloneCharacter>&) {}

void CloneCharacter::Awake() {
    OvBehaviour::Awake();
    anim = GetComponent<es::Animator>();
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
