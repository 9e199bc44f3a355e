// Behaviour: a component with an `enabled` switch and the lifecycle hooks the engine calls.
// Order (see World.h): Awake once when the object is first active in a scene; OnEnable whenever it
// becomes enabled and active (OnDisable mirrors it); Start once before the first Update; then every
// frame FixedUpdate (per physics step), Update and LateUpdate. Overrides must be public.
#pragma once

#include "engine/core/Component.h"

#include <coroutine>
#include <cstdint>
#include <string_view>

namespace es {

class Collider;
struct Collision;
class Routine;
class World;

// Handle of a running routine, for StopCoroutine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void enabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Physics notices, delivered after the physics step to the collider's object and its body's object.
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    // A particle of `other`'s particle system hit this object, or this object's particles hit `other`.
    virtual void OnParticleCollision(GameObject* other) {}

    // Routines (C++20 coroutines returning es::Routine). The routine runs at once up to its first
    // wait. It stops for good when this behaviour is destroyed or its object deactivated; on an
    // object that is inactive already it never starts, and the handle is empty.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Named timers calling a message this type declared with Reflector::Message (game time).
    void Invoke(std::string_view message, float delay);
    void InvokeRepeating(std::string_view message, float firstDelay, float interval);
    void CancelInvoke(std::string_view message);
    void CancelInvoke();
    bool IsInvoking(std::string_view message) const;

    // Calls the named message on this behaviour; false when its type does not declare it.
    bool CallMessage(std::string_view message);

private:
    friend class World;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _enabledCalled = false; // OnEnable ran without a matching OnDisable
    int _listIndex[3] = {-1, -1, -1};
};

} // namespace es
