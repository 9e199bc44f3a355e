// Inside of the tween module: what a tweener does with its progress. Each kind of tween (a value
// through a getter and setter, a rotation, a jump, a shake ...) is one plugin.
#pragma once

#include "engine/core/BlockPool.h"

namespace es {

class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    // Reads the start value; called when the tween starts (after its delay). `relative`: the end
    // value given at creation is an offset from the start.
    virtual void Capture(bool relative) = 0;
    // Writes the value for eased progress `e` (0 = start, 1 = end; may overshoot). `increments` is
    // the number of whole changes to add first (incremental loops).
    virtual void Apply(float e, int increments) = 0;
    // True for plugins whose own shape already returns to the start (shakes, punches): they keep a
    // linear ease unless one is set.
    virtual bool PrefersLinear() const { return false; }

    // Plugins live in the block pool: a tween made during play allocates nothing for its plugin.
    static void* operator new(size_t bytes) { return BlockPool::Allocate(bytes); }
    static void operator delete(void* plugin) noexcept { BlockPool::Free(plugin); }
};

} // namespace es
