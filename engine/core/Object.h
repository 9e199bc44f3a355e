// Base of everything that lives in a scene or a loaded template (objects and components).
// Each Object owns a slot in a process-wide table; a Ref<T> holds the slot and its generation, so it
// reads as empty once the Object is gone (see Ref.h).
#pragma once

#include <cstdint>
#include <string>

namespace es {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Stable for the Object's life; reused (with a new generation) afterwards.
    uint32_t InstanceSlot() const { return _slot; }
    uint32_t Generation() const { return _generation; }

    // True once Destroy was asked for this Object or an ancestor; it stays reachable until it goes.
    bool IsDestroying() const { return _destroying; }

    // Name shown in logs (a component reports its object's name).
    virtual std::string DebugName() const = 0;

    // Whether the slot/generation pair still names a live Object.
    static bool IsAlive(uint32_t slot, uint32_t generation);

protected:
    friend class World;
    bool _destroying = false;

private:
    uint32_t _slot;
    uint32_t _generation;
};

} // namespace es
