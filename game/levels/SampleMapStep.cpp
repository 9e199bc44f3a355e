/*
 * Adds test behaviour on top of Map: Awake() lets Map do its wiring, then hangs a second set of
 * listeners on the steps, and Update() turns key and mouse input into step progress. Map's
 * listeners stay attached, so a step found by both runs both sets.
 */
#include "game/levels/SampleMapStep.h"

#include "engine/content/Reflect.h"
#include "engine/core/Scratch.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/characters/Player.h"
#include "game/levels/Step.h"
#include "game/levels/StepSystem.h"

namespace Orvel {

void SampleMapStep::Awake() {
    // Has to come first: it fills `_stepSystem`, the fallback when content leaves `stepSystem`
    // empty.
    Map::Awake();
    if (!stepSystem) stepSystem = _stepSystem;
    if (!stepSystem) return;
    std::vector<Step*> steps;
    stepSystem->GetComponentsInChildren(steps, true);
    for (Step* s : steps)
        WireForTrying(s);
    // The level's own end handler wins too; a second write of the same state does nothing.
    stepSystem->onAllStepsComplete.AddListener(this, [] { GAME->state(Game::States::Win); });
}

void SampleMapStep::WireForTrying(Step* step) {
    es::Ref<Step> ref(step);
    // Map sets the same condition on the steps it finds below itself; a `stepSystem` assigned in
    // content may hold others.
    step->SetCondition([ref] { return ref && ref->transform()->childCount() < 2; });
    step->onStepStarted.AddListener(this, [ref] {
        es::Scratch<es::MeshRenderer*> renderers;
        ref->GetComponentsInChildren(*renderers, false);
        for (es::MeshRenderer* r : renderers)
            if (es::Material* m = r->material()) m->color(es::Color::Red());
    });
    step->onStepTransition.AddListener(this, [ref] {
        es::Vec3 landing = ref->transform()->GetChild(0)->position();
        // This moves the PLAYER object's own transform, while Map's jump moves the character's
        // controller.
        es::DOJump(PLAYER->transform(), landing, HOP_HEIGHT, 1, HOP_TIME)
            .SetEase(es::Ease::Linear)
            .OnComplete([ref] {
                if (ref) ref->Activate();
            });
    });
}

void SampleMapStep::Update() {
    auto* input = gameObject()->world()->FindService<es::Input>();
    if (!input || !stepSystem) return;
    if (input->GetKeyDown("w")) stepSystem->CompleteAllSteps();
    // Read after the key is handled, since completing the steps may change which one is current.
    Step* current = stepSystem->actualStep.Get();
    // Two children mean the landing point plus one more. Removing child 1 spares the landing point
    // and brings the count to 1, which meets the step's condition.
    if (input->GetMouseButtonDown(0) && current && current->transform()->childCount() >= 2)
        es::Destroy(current->transform()->GetChild(1)->gameObject());
}

void SampleMapStep::Reflect(es::Reflector<SampleMapStep>& r) {
    r.Field("stepSystem", &SampleMapStep::stepSystem);
}

} // namespace Orvel
