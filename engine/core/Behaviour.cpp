/*
 * Passes a behaviour's enable switch, routines and named timers on to the World of its object,
 * keeping only state flags itself. Without a world, starting a routine or timer fails an
 * assertion, while stopping or cancelling does nothing. Messages are found by name through the
 * type's reflection data.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace es {

void Behaviour::enabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    GameObject* go = gameObject();
    World* w = go ? go->world() : nullptr;
    // The flag is already stored, so a change made in a template, on an inactive object or before
    // Awake is kept without calling the world.
    if (!w || !go->activeInHierarchy() || !_awoken) return;
    if (value)
        w->DoEnable(this);
    else
        w->DoDisable(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return _enabled && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // Unlike enabled(), the routine and timer methods need the behaviour to be attached to an
    // object.
    World* w = gameObject()->world();
    ES_ASSERT(w, "StartCoroutine was called on a behaviour of a template; instantiate it first");
    // An inactive owner would have stopped the routine had it been deactivated a moment later: the
    // routine is dropped unstarted and the handle reads as empty.
    if (!gameObject()->activeInHierarchy()) return {};
    return w->StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (World* w = gameObject()->world()) w->StopRoutine(handle);
}

void Behaviour::StopAllCoroutines() {
    if (World* w = gameObject()->world()) w->StopRoutines(this);
}

void Behaviour::Invoke(std::string_view message, float delay) {
    World* w = gameObject()->world();
    ES_ASSERT(w, "Invoke was called on a behaviour of a template");
    // The interval -1 cannot clash with a repeating timer, whose interval must be above 0.
    w->AddTimer(this, message, delay, -1);
}

void Behaviour::InvokeRepeating(std::string_view message, float firstDelay, float interval) {
    World* w = gameObject()->world();
    ES_ASSERT(w, "InvokeRepeating was called on a behaviour of a template");
    ES_ASSERT(interval > 0, "InvokeRepeating needs an interval above 0");
    w->AddTimer(this, message, firstDelay, interval);
}

void Behaviour::CancelInvoke(std::string_view message) {
    if (World* w = gameObject()->world()) w->CancelTimers(this, message, false);
}

void Behaviour::CancelInvoke() {
    // The flag replaces the name match, so the message is left empty.
    if (World* w = gameObject()->world()) w->CancelTimers(this, {}, true);
}

bool Behaviour::IsInvoking(std::string_view message) const {
    World* w = gameObject()->world();
    return w && w->HasTimer(this, message);
}

bool Behaviour::CallMessage(std::string_view message) {
    const TypeInfo* owner = nullptr;
    const MessageInfo* m = Type().FindMessage(message, &owner);
    if (!m) return false;
    // The owner is the type that FindMessage reports for the message; its fromComponent turns this
    // pointer into the one the call expects.
    m->call(owner->fromComponent(this));
    return true;
}

} // namespace es
