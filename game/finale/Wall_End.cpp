/*
 * Shows one end wall and shatters it on demand. The mesh and label are looked up by FindParts,
 * which Awake, SetWall and DestroyWall all call, so neither of the latter relies on Awake having
 * run first. The colour kept by SetWall is later painted on the pieces, which take the place of
 * the hidden wall.
 */
#include "game/finale/Wall_End.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "game/frame/ACam.h"
#include "game/frame/Game.h"
#include "game/levels/Map.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationManager.h"

#include <string>
#include <vector>

namespace Orvel {

void Wall_End::Reflect(es::Reflector<Wall_End>& r) {
    r.Field("ID", &Wall_End::ID);
    r.Field("_color", &Wall_End::_color);
    r.Field("_fxDirt", &Wall_End::_fxDirt);
    r.Field("_fracture", &Wall_End::_fracture).Required();
}

void Wall_End::Awake() {
    OvBehaviour::Awake();
    FindParts();
}

// Fills only the references still empty, so repeated calls keep the parts already found.
void Wall_End::FindParts() {
    if (!_render) _render = GetComponentInChildren<es::MeshRenderer>(true);
    if (!_text) _text = GetComponentInChildren<es::ui::Text>(true);
}

void Wall_End::SetWall(es::Color c) {
    // The manager above may number the walls before their own creation step has run.
    FindParts();
    _color = c;
    if (_render) _render->material()->color(c);
    if (_text) _text->text = "X" + std::to_string(ID);
}

void Wall_End::DestroyWall() {
    _broken = true;
    FindParts();
    OVMANAGER->soundManager->PlayEffect("WallBreak", 1, es::Random::Range(0.8f, 1.2f));
    // The pieces start where the mesh stands, which may be offset from the wall's own transform;
    // without a mesh the wall's transform serves.
    es::Transform* from = _render ? _render->transform() : transform();
    Map* map = GAME->map().Get();
    es::GameObject* pieces = es::Instantiate(_fracture.Get(), from->position(), from->rotation(),
                                             map ? map->transform() : nullptr);
    std::vector<es::MeshRenderer*> renderers;
    pieces->GetComponentsInChildren(renderers, true);
    for (es::MeshRenderer* r : renderers)
        r->material()->color(_color);
    std::vector<es::Rigidbody*> bodies;
    pieces->GetComponentsInChildren(bodies, true);
    const es::Vec3 centre = pieces->transform()->position();
    for (es::Rigidbody* rb : bodies) {
        // Normalised, so distance from the centre does not change the push: a piece straight along
        // +x gets the impulse (25, 0, 55).
        es::Vec3 away = es::Normalized(rb->transform()->position() - centre);
        rb->AddForce(away * PIECE_SPREAD + es::V3::forward * PIECE_FORWARD, es::ForceMode::Impulse);
        es::DOScale(rb->transform(), PIECE_END_SCALE, PIECE_SHRINK_TIME);
    }
    // Collider and visuals are only switched off, so the component stays and Broken can still be
    // asked.
    if (auto* box = GetComponent<es::BoxCollider>()) box->enabled(false);
    if (_render) _render->gameObject()->SetActive(false);
    if (_text) _text->gameObject()->SetActive(false);
    if (CAM) CAM->ShakeVCam(SHAKE, SHAKE_TIME);
    if (OVMANAGER->vibrationManager) OVMANAGER->vibrationManager->LightImpact(0.03f, "");
}

} // namespace Orvel
