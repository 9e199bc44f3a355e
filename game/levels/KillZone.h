// A volume under or around a level: any figure that touches it (by contact or by entering its
// trigger) dies at once, whatever its hit points. Objects without a Character on themselves pass.
#pragma once

#include "game/frame/OvBehaviour.h"

namespace Orvel {

class KillZone : public OvBehaviour {
public:
    void OnTriggerEnter(es::Collider* other) override;
    void OnCollisionEnter(const es::Collision& collision) override;

private:
    void Kill(es::GameObject* go);
};

} // namespace Orvel
