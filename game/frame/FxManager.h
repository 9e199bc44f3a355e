// Spawns one-shot effects from templates, optionally strips their particles after a time and shakes
// the camera, and clears every loose effect on the return home. Effects spawned at a world point
// become children of the manager's own object.
//
// An effect template is any object tree; when `duration` > 0 every component of the effect's root
// object other than its transform (the particle systems of an effect template) is destroyed after
// `duration` game seconds, leaving the empty object in place until Reset.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/frame/OvBehaviour.h"

namespace Orvel {

class FxManager : public OvBehaviour {
public:
    // Under `parent` with the template's local placement.
    es::GameObject* PlayFx(const es::GameObject* fx, es::Transform* parent, float duration, float shakeCam);
    // Under the manager, at the world position `spawnPoint`.
    es::GameObject* PlayFx(const es::GameObject* fx, es::Vec3 spawnPoint, float duration, float shakeCam);
    // Under the manager, at `spawnPoint` with the world rotation `rotation`.
    es::GameObject* PlayFx(const es::GameObject* fx, es::Vec3 spawnPoint, es::Quat rotation, float duration,
                           float shakeCam);
    // Under `parent` at local position `localOffset` and local rotation `localOffsetRot`.
    es::GameObject* PlayFx(const es::GameObject* fx, es::Transform* parent, es::Vec3 localOffset,
                           es::Quat localOffsetRot, float duration, float shakeCam);

    // Destroys every child of the manager's object.
    void Reset();

    static void Reflect(es::Reflector<FxManager>& r);
};

} // namespace Orvel
