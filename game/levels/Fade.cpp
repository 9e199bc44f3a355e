#include "game/levels/Fade.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"

namespace Orvel {

void Fade::Start() {
    InvokeCallback(
        lifeTime, [this] { FadeAway(); }, false);
}

void Fade::FadeAway() {
    if (auto* collider = GetComponent<es::Collider>()) collider->enabled(false);
    if (auto* body = GetComponent<es::Rigidbody>()) body->isKinematic(true);
    es::GameObject* go = gameObject();
    es::Ref<es::GameObject> self(go);
    auto* r = GetComponentInChildren<es::MeshRenderer>();
    if (!r) {
        // Nothing to see fade: the object still goes when the fade would have ended.
        es::Destroy(go, FADE_TIME);
        return;
    }
    es::Material* m = r->material();
    // An opaque material ignores its alpha; the fading copy is drawn blended.
    if (m->renderMode == es::RenderMode::Opaque) m->renderMode = es::RenderMode::Transparent;
    es::Tween::ToAlpha([r] { return r->material()->color(); }, [r](es::Color c) { r->material()->color(c); },
                       0, FADE_TIME)
        .SetTarget(r)
        .OnComplete([self] {
            if (self) es::Destroy(self.Get());
        });
}

void Fade::Reflect(es::Reflector<Fade>& r) {
    r.Field("lifeTime", &Fade::lifeTime);
}

} // namespace Orvel
