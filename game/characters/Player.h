// Player: the long-lived owner of the player's figure. It creates a fresh player character at the
// map's spawn point for every level, keeps the clones that fight beside it, shows the first
// level's tutorial (at each start of level 1 until the player first picks an element; a touch of
// the joystick hides it for that play; it never outlives the level), and turns the joystick's reports into
// movement commands for the character.
#pragma once

#include "game/characters/UiJoystick.h"
#include "game/frame/APlayer.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace es {
class GameObject;
}

namespace Orvel {

class Player : public APlayer {
public:
    es::Ref<es::GameObject> prefabClone; // clone template; carries a CloneCharacter

    void Awake() override;

    void Reset() override;
    void TakeSceneCharacter() override;
    // One clone that keeps `offset` (world axes) from the player's character.
    void CreateClone(es::Vec3 offset);

    // The player picked an element: the tutorial hides and is not shown again.
    void TutorialDone();
    bool tutorialDone() const { return _tutorialDone; }

    // Joystick reports, applied to the current character's controller.
    void OnJoystick(es::Vec2 value, UiJoystick::e_Action action);

    static void Reflect(es::Reflector<Player>& r);

private:
    bool _tutorialDone = false;
};

} // namespace Orvel
