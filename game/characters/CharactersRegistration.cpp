/*
 * Registers the component types of the characters with the engine, in one function that makes one
 * call per type. The template arguments give the type and a base type, and the string gives the
 * name it is registered under.
 */
#include "game/characters/CharactersRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/characters/ACharacterController.h"
#include "game/characters/AggroSystem.h"
#include "game/characters/AnimationSound.h"
#include "game/characters/Boss.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CloneCharacter.h"
#include "game/characters/Enemy.h"
#include "game/characters/MetalWall.h"
#include "game/characters/Pet.h"
#include "game/characters/PlaceHolder.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/characters/Ragdoll.h"
#include "game/characters/UiJoystick.h"
#include "game/powers/AProjectile.h"

namespace Orvel {

// A base registered here comes before the types that name it: ACharacterController before
// CharacterController, Character before Enemy and PlayerCharacter. OvBehaviour and AProjectile
// serve as bases too but are not registered in this function. The names are plain string literals,
// so renaming a class does not change its registered name; keep the two in step by hand.
void RegisterCharactersTypes() {
    es::RegisterComponent<ACharacterController, OvBehaviour>("ACharacterController");
    es::RegisterComponent<AggroSystem, OvBehaviour>("AggroSystem");
    es::RegisterComponent<AnimationSound, OvBehaviour>("AnimationSound");
    es::RegisterComponent<Boss, OvBehaviour>("Boss");
    es::RegisterComponent<Character, OvBehaviour>("Character");
    es::RegisterComponent<CharacterController, ACharacterController>("CharacterController");
    es::RegisterComponent<CloneCharacter, OvBehaviour>("CloneCharacter");
    es::RegisterComponent<Enemy, Character>("Enemy");
    es::RegisterComponent<MetalWall, AProjectile>("MetalWall");
    es::RegisterComponent<Pet, OvBehaviour>("Pet");
    es::RegisterComponent<PlaceHolder, OvBehaviour>("PlaceHolder");
    es::RegisterComponent<Player, OvBehaviour>("Player");
    es::RegisterComponent<PlayerCharacter, Character>("PlayerCharacter");
    es::RegisterComponent<Ragdoll, OvBehaviour>("Ragdoll");
    es::RegisterComponent<UiJoystick, OvBehaviour>("UiJoystick");
}

} // namespace Orvel
