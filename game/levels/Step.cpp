#include "game/levels/Step.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace Orvel {

void Step::Activate() {
    onStepStarted.Invoke();
}

void Step::Transition() {
    onStepTransition.Invoke();
}

void Step::Complete() {
    if (isCompleted) return;
    isCompleted = true;
    onStepComplete.Invoke();
}

void Step::SetCondition(std::function<bool()> condition) {
    _condition.clear();
    _condition.push_back(std::move(condition));
}

void Step::AddCondition(std::function<bool()> condition) {
    _condition.push_back(std::move(condition));
}

void Step::Update() {
    if (_condition.empty()) {
        // The level gives every step its condition when it is created; a step without one never completes.
        if (!_warnedNoCondition)
            es::Log::Error("step '" + gameObject()->Path() + "' has no completion condition");
        _warnedNoCondition = true;
        return;
    }
    bool result = false;
    for (size_t i = 0; i < _condition.size(); ++i) {
        auto condition = _condition[i]; // a condition may replace the list
        result = condition();
    }
    if (result) Complete();
}

void Step::Reflect(es::Reflector<Step>& r) {
    r.Field("isCompleted", &Step::isCompleted);
}

} // namespace Orvel
