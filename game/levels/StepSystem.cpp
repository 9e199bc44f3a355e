/*
 * Walks the steps as a chain of completion events and delayed calls. Awake picks the first step
 * and Start follows it; its completion schedules NextStep, or EndSteps after the last child.
 * NextStep makes the next sibling current and follows it in the same way.
 */
#include "game/levels/StepSystem.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "game/frame/Game.h"

namespace Orvel {

std::vector<Step*> StepSystem::GetSteps() const {
    std::vector<Step*> steps;
    GetComponentsInChildren(steps, false);
    return steps;
}

Step* StepSystem::GetStep(int index) const {
    auto steps = GetSteps();
    if (index < 0 || index >= static_cast<int>(steps.size())) return nullptr;
    return steps[index];
}

void StepSystem::SetStepsCondition(const std::function<bool()>& condition) {
    for (Step* s : GetSteps())
        s->SetCondition(condition);
}

void StepSystem::AddStepsCondition(const std::function<bool()>& condition) {
    for (Step* s : GetSteps())
        s->AddCondition(condition);
}

// Completed steps still pass one at a time: with three steps, the first current, and a delay of 1,
// the end comes after 3 seconds.
void StepSystem::CompleteAllSteps() {
    for (Step* s : GetSteps())
        s->Complete();
}

void StepSystem::Awake() {
    OvBehaviour::Awake();
    // The true also finds an inactive step, which GetSteps leaves out.
    actualStep = GetComponentInChildren<Step>(true);
}

void StepSystem::Start() {
    if (actualStep) Follow(actualStep.Get());
}

void StepSystem::Follow(Step* step) {
    step->onStepComplete.AddListener(this, [this] { OnActualStepComplete(); });
    // A step that completed before it became current would otherwise stall the level: move on
    // from it as if it had just completed.
    if (step->isCompleted) OnActualStepComplete();
}

void StepSystem::OnActualStepComplete() {
    // Position is counted among direct children: of 3, index 2 is the last.
    int i = actualStep->transform()->GetSiblingIndex();
    int n = transform()->childCount();
    if (i + 1 < n) {
        Invoke("NextStep", delayBetweenSteps);
    } else if (GAME && GAME->state() == Game::States::Playing) {
        Invoke("EndSteps", delayBetweenSteps);
    }
}

void StepSystem::NextStep() {
    int i = actualStep->transform()->GetSiblingIndex();
    if (i + 1 >= transform()->childCount()) return;
    Step* next = transform()->GetChild(i + 1)->GetComponent<Step>();
    if (!next) return;
    // Must come before Follow, which may call OnActualStepComplete at once, and that reads
    // actualStep.
    actualStep = next;
    next->Transition();
    Follow(next);
}

void StepSystem::EndSteps() {
    if (_isCompleted) return;
    _isCompleted = true;
    onAllStepsComplete.Invoke();
}

void StepSystem::Reflect(es::Reflector<StepSystem>& r) {
    r.Field("delayBetweenSteps", &StepSystem::delayBetweenSteps);
    // These names must match the strings given to Invoke.
    r.Message("NextStep", &StepSystem::NextStep);
    r.Message("EndSteps", &StepSystem::EndSteps);
}

} // namespace Orvel
