// The steps of one level, played in the order of this object's children. It follows the current
// step, moves on `delayBetweenSteps` seconds after it completes, and announces the end of all
// steps once. Starting a step (Step::Activate) is the level's business.
#pragma once

#include "engine/core/Event.h"
#include "game/frame/OvBehaviour.h"
#include "game/levels/Step.h"

#include <functional>
#include <vector>

namespace Orvel {

class StepSystem : public OvBehaviour {
public:
    es::Event<> onAllStepsComplete;
    float delayBetweenSteps = 1; // seconds of game time
    es::Ref<Step> actualStep;

    // Every active Step below, in hierarchy order.
    std::vector<Step*> GetSteps() const;
    // The step at `index` of GetSteps(), or nullptr.
    Step* GetStep(int index) const;
    void SetStepsCondition(const std::function<bool()>& condition);
    void AddStepsCondition(const std::function<bool()>& condition);
    void CompleteAllSteps();
    // Makes the next child the current step and raises its transition.
    void NextStep();

    void Awake() override;
    void Start() override;

    static void Reflect(es::Reflector<StepSystem>& r);

private:
    void Follow(Step* step);
    void OnActualStepComplete();
    void EndSteps();

    bool _isCompleted = false;
};

} // namespace Orvel
