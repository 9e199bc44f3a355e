// CloneCharacter: a look-alike of the player's character (the clone bonus). Every frame it stands
// at a fixed world-axis offset from the character and copies its rotation; it plays the same
// animations and wears the same colour. The power sources also shoot from the clones.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>

namespace es {
class Animator;
}

namespace Orvel {

class CloneCharacter : public OvBehaviour {
public:
    es::Ref<es::Animator> anim; // the animator on the clone's own object

    void Awake() override;
    void Update() override;

    // Sets the offset (world axes, does not turn with the character), places the clone and
    // enables its animator.
    void InitClone(es::Vec3 v);
    void PlayAnimation(const std::string& triggerName);
    void PlayAnimation(const std::string& boolName, bool value);
    // Body colour ("_AlbedoColor") of every mesh and skinned mesh renderer of the clone.
    void ChangeColor(es::Color c);

    es::Vec3 offset() const { return _offset; }

    static void Reflect(es::Reflector<CloneCharacter>& r);

private:
    void Follow();
    void IgnoreEvent() {}

    es::Vec3 _offset{0, 0, 0};
};

} // namespace Orvel
