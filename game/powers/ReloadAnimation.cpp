#include "game/powers/ReloadAnimation.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "game/characters/Character.h"
#include "game/frame/Game.h"
#include "game/frame/Tools.h"

#include <algorithm>

namespace Orvel {

void ReloadAnimation::Start() {
    if (GAME->AbNewFX() && pfNewFxReload) pfFxReload = pfNewFxReload;
}

void ReloadAnimation::OnReload(Character* user) {
    user->PlayAnimation("Cast");
    es::Ref<es::GameObject> fx =
        GAME->fxManager->PlayFx(pfFxReload.Get(), transform()->position(), -1.0f, 0.0f);
    // The landing below gathers the effect's particle systems in a steady frame: give the kept
    // list room for them now, in this frame that made the effect.
    {
        es::Scratch<es::ParticleSystem*> systems;
        fx->GetComponentsInChildren(*systems, true);
    }
    es::AnimationCurve curve = reloadAnimationCurve;
    auto shape = [curve](float t) { return curve.Evaluate(t); };
    StartCoroutine(
        Tools::DoJump(fx->transform(), user->transform(), reloadAnimationHeight, shape, JUMP_DURATION, [fx] {
            if (!fx) return;
            // Stop emitting and let the last particles live out their lifetime.
            es::Scratch<es::ParticleSystem*> systems;
            fx->GetComponentsInChildren(*systems, true);
            float lifetime = 0;
            for (auto* ps : systems) {
                lifetime = std::max(lifetime, ps->startLifetime.Max());
                ps->Stop(false);
            }
            es::Destroy(fx.Get(), lifetime);
        }));
}

void ReloadAnimation::Reflect(es::Reflector<ReloadAnimation>& r) {
    r.Field("reloadAnimationHeight", &ReloadAnimation::reloadAnimationHeight);
    r.Field("reloadAnimationCurve", &ReloadAnimation::reloadAnimationCurve);
    r.Field("pfFxReload", &ReloadAnimation::pfFxReload).Required();
    r.Field("pfNewFxReload", &ReloadAnimation::pfNewFxReload);
}

} // namespace Orvel
