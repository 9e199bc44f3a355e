/*
 * Spawns effects from templates through overloads that build on the one taking a parent. That one
 * creates the copy, schedules the removal of its components and shakes the camera; the others then
 * set the placement on the returned object. Reset clears what lies under the manager, so an effect
 * spawned under some other parent is not reached by it.
 */
#include "game/frame/FxManager.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/World.h"
#include "game/frame/ACam.h"

#include <vector>

namespace Orvel {

void FxManager::Reflect(es::Reflector<FxManager>&) {}

es::GameObject* FxManager::PlayFx(const es::GameObject* fx, es::Transform* parent, float duration,
                                  float shakeCam) {
    es::GameObject* effect = es::Instantiate(fx, parent);
    if (duration > 0) {
        // The components are gathered first, so that none is handed to Destroy while the object's
        // own list is being walked.
        std::vector<es::Component*> parts;
        for (auto& c : effect->Components())
            if (c.get() != effect->transform()) parts.push_back(c.get());
        for (es::Component* c : parts)
            es::Destroy(c, duration);
    }
    // Zero or a negative strength means no shake, and the camera is then not touched.
    if (shakeCam > 0) CAM->ShakeVCam(shakeCam, 1);
    return effect;
}

es::GameObject* FxManager::PlayFx(const es::GameObject* fx, es::Vec3 spawnPoint, float duration,
                                  float shakeCam) {
    es::GameObject* effect = PlayFx(fx, transform(), duration, shakeCam);
    // Set after parenting and in world space, so the effect lands on the point wherever the
    // manager itself stands.
    effect->transform()->position(spawnPoint);
    return effect;
}

es::GameObject* FxManager::PlayFx(const es::GameObject* fx, es::Vec3 spawnPoint, es::Quat rotation,
                                  float duration, float shakeCam) {
    es::GameObject* effect = PlayFx(fx, spawnPoint, duration, shakeCam);
    effect->transform()->rotation(rotation);
    return effect;
}

es::GameObject* FxManager::PlayFx(const es::GameObject* fx, es::Transform* parent, es::Vec3 localOffset,
                                  es::Quat localOffsetRot, float duration, float shakeCam) {
    es::GameObject* effect = PlayFx(fx, parent, duration, shakeCam);
    // Replaces the local placement that came with the template.
    effect->transform()->localPosition(localOffset);
    effect->transform()->localRotation(localOffsetRot);
    return effect;
}

void FxManager::Reset() {
    for (auto& child : gameObject()->Children())
        es::Destroy(child.get());
}

} // namespace Orvel
