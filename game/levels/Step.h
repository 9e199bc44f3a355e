// One area of a level that the player clears before jumping on. Every frame it tests its
// completion condition (set by the level) and latches completion once; the level hangs its
// reactions on the three events. A step's first child is its landing point.
#pragma once

#include "engine/core/Event.h"
#include "game/frame/OvBehaviour.h"

#include <functional>
#include <vector>

namespace Orvel {

class Step : public OvBehaviour {
public:
    es::Event<> onStepStarted;
    es::Event<> onStepComplete;
    es::Event<> onStepTransition;
    bool isCompleted = false;

    // Raises onStepStarted.
    void Activate();
    // Raises onStepTransition.
    void Transition();
    // Sets isCompleted and raises onStepComplete, the first time only.
    void Complete();
    // Replaces the conditions with this one.
    void SetCondition(std::function<bool()> condition);
    // Adds a condition; all are evaluated every frame in the order added and the last one decides.
    void AddCondition(std::function<bool()> condition);

    void Update() override;

    static void Reflect(es::Reflector<Step>& r);

private:
    std::vector<std::function<bool()>> _condition;
    bool _warnedNoCondition = false;
};

} // namespace Orvel
